// The headless backend.
#include "engine/platform/headless_platform.h"

#include <chrono>

#include "engine/core/input.h"
#include "engine/platform/device_id.h"
#include "engine/platform/loopback_probe.h"

namespace qv {

// Runs the game with scripted input in place of a window: callers queue closures and requests, and
// pollInput applies them when the engine samples input. Opened URLs and shares are only recorded
// and logged, for the driver to look up afterwards.
HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : config_(std::move(config)) {
  deviceId_ = config_.deviceId.empty() ? installationDeviceId(config_.dataDir) : config_.deviceId;
  epoch_ = config_.epoch ? *config_.epoch
                         : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

PlatformEvents HeadlessPlatform::pollInput(Input& input) {
  input.setScreen(config_.screen, config_.dpi);
  // An event leaves the queue before it runs, so one that injects another is handled by this same
  // loop.
  while (!pending_.empty()) {
    auto ev = std::move(pending_.front());
    pending_.pop_front();
    ev(input);
  }
  PlatformEvents out = events_;
  // Cleared once copied, so a pause or close request is reported by one poll only.
  events_ = {};
  return out;
}

bool HeadlessPlatform::localPortAnswers(int port, int timeoutMs) { return loopbackAnswers(port, timeoutMs); }

void HeadlessPlatform::openUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (log_) log_("open URL: " + url);
}

void HeadlessPlatform::share(const std::filesystem::path& file, const std::string& subject, const std::string& text) {
  shares_.push_back({file, subject, text});
  if (log_) log_("share: " + file.string() + " subject=\"" + subject + "\"");
}

}  // namespace qv
