// What the engine asks of the machine it runs on. Two backends: headless (tests, automation) and desktop.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/wall_clock.h"

namespace qv {

class Input;

// Events the platform reports while sampling input.
struct PlatformEvents {
  bool quit = false;     // the window was closed
  bool pause = false;    // the app lost the foreground
  bool resume = false;   // it came back
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::string backendName() const = 0;

  // Real seconds on a monotonic clock (the headless backend's is virtual).
  virtual double now() = 0;
  // Headless: the virtual clock (and the wall clock with it) moves on by a frame's length. Real clocks run on
  // their own and ignore it.
  virtual void advanceVirtualClock(double /*seconds*/) {}

  // The wall clock: seconds since 1970-01-01 00:00 UTC. Desktop: the machine's. Headless: virtual, starting at
  // the configured epoch and moving with the virtual clock. Game code reads dates and times only from here.
  virtual double wallClock() = 0;
  // Seconds east of UTC of the local time zone at that moment.
  virtual int utcOffsetAt(double utcSeconds) = 0;
  // Moves the wall clock by `seconds` (either way). Only a virtual clock can: the desktop answers false.
  virtual bool moveWallClock(double /*seconds*/) { return false; }
  // The wall clock as a local date and time.
  LocalTime localTime() {
    double utc = wallClock();
    return civilTime(wholeSeconds(utc), utcOffsetAt(utc));
  }
  // Samples this frame's input into `input` (after input.beginFrame()) and reports window events.
  virtual PlatformEvents pollInput(Input& input) = 0;
  // Queues a scripted input change for the next sampling, after the device's own events (automation, tests).
  virtual void inject(std::function<void(Input&)> event) = 0;
  // Shows the frame just built (desktop: swap buffers; headless: nothing).
  virtual void present() {}

  // System services.
  virtual std::string systemLanguage() const = 0;    // the language's English name, e.g. "Spanish"
  virtual std::string deviceId() const = 0;          // stable per installation
  virtual std::filesystem::path dataDir() const = 0;
  virtual std::filesystem::path cacheDir() const = 0;
  virtual std::filesystem::path stateDir() const = 0;
  // Where pictures the player keeps go (the desktop: the user's pictures folder under "Quorvain", where shared
  // pictures are copied too). Headless: under the data folder.
  virtual std::filesystem::path picturesDir() const { return dataDir() / "pictures"; }
  virtual void openUrl(const std::string& url) = 0;
  virtual void share(const std::filesystem::path& file, const std::string& subject, const std::string& text) = 0;
  // Whether a server on this machine accepts connections at `port` (127.0.0.1) within `timeoutMs`.
  virtual bool localPortAnswers(int port, int timeoutMs) = 0;
  virtual void quit() = 0;
  // On: the window losing the focus or being minimised no longer counts as the app leaving the foreground,
  // so no pause is reported for it; the system suspending the app still is. Off at start.
  virtual void setRunInBackground(bool /*on*/) {}
};

}  // namespace qv
