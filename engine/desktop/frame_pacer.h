// Holds frames to a maximum rate by sleeping after each one (on top of vsync, or instead of it where the
// driver's swap does not wait, as under Xvfb). The clock and the sleep are handed in so tests can drive them.
#pragma once
#include <algorithm>
#include <functional>

namespace qv {

class FramePacer {
 public:
  using Clock = std::function<double()>;        // seconds, monotonic
  using Sleep = std::function<void(double)>;    // seconds

  FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

  // 0 or below: no cap. A cap below one frame a second counts as one: a longer sleep would leave the window
  // deaf to a quit for that long.
  void setMaxFps(double fps) { interval_ = fps > 0 ? 1.0 / std::max(fps, 1.0) : 0.0; }
  double maxFps() const { return interval_ > 0 ? 1.0 / interval_ : 0.0; }
  // Called right after a frame is shown: sleeps until the next frame's slot.
  void frameShown();
  // The seconds it has slept in all.
  double slept() const { return slept_; }

 private:
  Clock clock_;
  Sleep sleep_;
  double interval_ = 0.0;
  double next_ = -1.0;
  double slept_ = 0.0;
};

}  // namespace qv
