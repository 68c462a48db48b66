// The desktop platform: the SDL window's input and events, a real monotonic clock, presenting frames with an
// optional cap, and the system services (language, device id, XDG folders, xdg-open, sharing).
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/platform.h"
#include "engine/desktop/alsa_quieter.h"
#include "engine/desktop/desktop_services.h"
#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/sdl_input.h"
#include "engine/desktop/sdl_window.h"
#include "engine/platform/loopback_probe.h"

namespace qv {

struct DesktopFolders {
  std::filesystem::path data, cache, state, pictures;
};

struct SdlPlatformConfig {
  DesktopFolders folders;
  float dpi = 96.0f;
  std::string language;   // the language's English name
  std::string deviceId;
};

class SdlPlatform : public Platform {
 public:
  using LogFn = std::function<void(std::string_view)>;

  SdlPlatform(std::unique_ptr<SdlWindow> window, SdlPlatformConfig config);
  ~SdlPlatform() override;

  std::string backendName() const override { return "desktop"; }
  double now() override;
  double wallClock() override;
  int utcOffsetAt(double utcSeconds) override;
  PlatformEvents pollInput(Input& input) override;
  void inject(std::function<void(Input&)> event) override { injected_.push_back(std::move(event)); }
  void present() override;

  std::string systemLanguage() const override { return config_.language; }
  std::string deviceId() const override { return config_.deviceId; }
  std::filesystem::path dataDir() const override { return config_.folders.data; }
  std::filesystem::path cacheDir() const override { return config_.folders.cache; }
  std::filesystem::path stateDir() const override { return config_.folders.state; }
  std::filesystem::path picturesDir() const override { return services_.sharedFolder(); }
  void openUrl(const std::string& url) override { services_.openUrl(url); }
  bool localPortAnswers(int port, int timeoutMs) override { return loopbackAnswers(port, timeoutMs); }
  void share(const std::filesystem::path& file, const std::string& subject, const std::string& text) override {
    services_.share(file, subject, text);
  }
  void quit() override { quitCalled_ = true; }
  void setRunInBackground(bool on) override { sdlInput_.setRunInBackground(on); }

  SdlWindow& window() { return *window_; }
  FramePacer& pacer() { return pacer_; }
  DesktopServices& services() { return services_; }
  // Sees every SDL event before the game's input does; true keeps the event from the game (the developer
  // panel takes the mouse and keys it uses). Empty: every event goes to the game.
  using EventFilter = std::function<bool(const SDL_Event&)>;
  void setEventFilter(EventFilter filter) { filter_ = std::move(filter); }
  bool quitCalled() const { return quitCalled_; }
  // Lines from the platform and from SDL itself. Earlier lines are kept and handed over when it is set.
  void setLog(LogFn log);
  void log(std::string_view line);

 private:
  static void sdlLogLine(void* self, int category, SDL_LogPriority priority, const char* message);

  AlsaQuieter alsa_;  // before any audio device is opened
  std::unique_ptr<SdlWindow> window_;
  SdlPlatformConfig config_;
  SdlInput sdlInput_;
  DesktopServices services_;
  FramePacer pacer_;
  std::deque<std::function<void(Input&)>> injected_;
  LogFn log_;
  EventFilter filter_;
  std::vector<std::string> early_;
  uint64_t startCounter_ = 0;
  bool controllers_ = false;  // the game-controller subsystem is up
  double counterPeriod_ = 0.0;
  bool quitCalled_ = false;
};

}  // namespace qv
