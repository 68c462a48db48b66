// Dynamic resolution.
#include "engine/desktop/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace qv {

void DynamicResolution::follow(double targetMs) {
  following_ = true;
  targetMs_ = std::max(targetMs, 1.0);
  window_.clear();
}

void DynamicResolution::fix(double scale) {
  following_ = false;
  scale_ = quantised(std::clamp(scale, kMinScale, 1.0));
  window_.clear();
}

double DynamicResolution::quantised(double scale) { return std::round(scale / kStep) * kStep; }

int DynamicResolution::scaled(int pixels, double scale) {
  return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

bool DynamicResolution::frame(double busyMs) {
  if (!following_) return false;
  window_.push_back(busyMs);
  if (window_.size() < kWindow) return false;
  // The median: a scene load or a stall of one frame moves nothing.
  std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
  double typical = window_[kWindow / 2];
  window_.clear();  // the frames after a change are judged on their own
  double next = scale_;
  if (typical > targetMs_ * 1.05 && scale_ > kMinScale) {
    // As if all of a frame's time went with its pixels (the square of the scale): that drops too little when
    // much of it does not, and the next windows drop further.
    double wanted = scale_ * std::sqrt(targetMs_ / typical);
    next = std::floor(std::max(wanted, scale_ - 0.25) / kStep) * kStep;
    next = std::clamp(std::min(next, scale_ - kStep), kMinScale, 1.0);
  } else if (typical < targetMs_ * 0.8 && scale_ < 1.0) {
    // One step up, only when the same pessimistic guess keeps the frame under the target: the step up then
    // never overshoots into a step back down, so the scale does not see-saw.
    double up = std::min(scale_ + kStep, 1.0);
    if (typical * (up / scale_) * (up / scale_) < targetMs_ * 0.95) next = up;
  }
  if (next == scale_) return false;
  scale_ = quantised(next);
  return true;
}

}  // namespace qv
