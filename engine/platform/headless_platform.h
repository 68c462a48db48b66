// The headless backend: a virtual clock, scripted input, recorded "open URL" and "share" calls, temp folders.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/input.h"
#include "engine/core/platform.h"

namespace qv {

struct HeadlessConfig {
  std::filesystem::path dataDir;  // required: the store, screenshots and the device id live here
  glm::ivec2 screen{1280, 720};
  float dpi = 96.0f;
  std::string language = "English";
  std::string deviceId;           // empty: the installation's own id from the data folder
  // The wall clock at the start, in seconds since 1970 UTC; unset: the machine's time when the platform is made.
  std::optional<double> epoch;
  int utcOffset = 0;              // the local time zone, in seconds east of UTC
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessConfig config);

  std::string backendName() const override { return "headless"; }
  double now() override { return clock_; }
  void advanceVirtualClock(double seconds) override { advance(seconds); }
  double wallClock() override { return epoch_ + clock_; }
  int utcOffsetAt(double) override { return config_.utcOffset; }
  bool moveWallClock(double seconds) override {
    epoch_ += seconds;
    return true;
  }
  PlatformEvents pollInput(Input& input) override;

  std::string systemLanguage() const override { return config_.language; }
  std::string deviceId() const override { return deviceId_; }
  std::filesystem::path dataDir() const override { return config_.dataDir; }
  std::filesystem::path cacheDir() const override { return config_.dataDir / "cache"; }
  std::filesystem::path stateDir() const override { return config_.dataDir / "state"; }
  void openUrl(const std::string& url) override;
  void share(const std::filesystem::path& file, const std::string& subject, const std::string& text) override;
  void quit() override { quitCalled_ = true; }
  // A real probe: headless runs talk to real servers on loopback too.
  bool localPortAnswers(int port, int timeoutMs) override;

  // --- driving it ---
  void advance(double seconds) { clock_ += seconds; }
  // Input events applied at the next frame's sampling, in order. Several in one frame are applied together.
  void inject(std::function<void(Input&)> event) override { pending_.push_back(std::move(event)); }
  void queue(std::function<void(Input&)> event) { inject(std::move(event)); }
  void pointerDown(glm::vec2 p) { queue([p](Input& in) { in.pointerDown(p); }); }
  void pointerMove(glm::vec2 p) { queue([p](Input& in) { in.pointerMove(p); }); }
  void pointerUp(glm::vec2 p) { queue([p](Input& in) { in.pointerUp(p); }); }
  void keyDown(const std::string& k) { queue([k](Input& in) { in.keyDown(k); }); }
  void keyUp(const std::string& k) { queue([k](Input& in) { in.keyUp(k); }); }
  void tilt(glm::vec3 a) { queue([a](Input& in) { in.setAcceleration(a); }); }
  void typeText(const std::string& t) { queue([t](Input& in) { in.addTypedText(t); }); }
  void requestPause() { events_.pause = true; }
  void requestResume() { events_.resume = true; }
  void requestClose() { events_.quit = true; }
  void setScreen(glm::ivec2 size, float dpi) {
    config_.screen = size;
    config_.dpi = dpi;
  }

  struct Shared {
    std::filesystem::path file;
    std::string subject, text;
  };
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const std::vector<Shared>& shares() const { return shares_; }
  bool quitCalled() const { return quitCalled_; }
  void setLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

 private:
  HeadlessConfig config_;
  std::string deviceId_;
  double clock_ = 0.0;
  double epoch_ = 0.0;  // the wall clock when clock_ was 0
  std::deque<std::function<void(Input&)>> pending_;
  PlatformEvents events_;
  std::vector<std::string> openedUrls_;
  std::vector<Shared> shares_;
  bool quitCalled_ = false;
  std::function<void(std::string_view)> log_;
};

}  // namespace qv
