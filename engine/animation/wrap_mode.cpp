// Wrapping a time into a clip's or a curve's range.
#include "engine/animation/wrap_mode.h"

#include <algorithm>
#include <cmath>

namespace qv {

float wrapTime(float time, float length, WrapMode mode) {
  if (!(length > 0.0f) || !std::isfinite(time)) return 0.0f;
  switch (mode) {
    case WrapMode::Loop: {
      float t = std::fmod(time, length);
      return t < 0.0f ? t + length : t;
    }
    case WrapMode::PingPong: {
      float period = 2.0f * length;
      float t = std::fmod(time, period);
      if (t < 0.0f) t += period;
      return t <= length ? t : period - t;
    }
    default:
      return std::clamp(time, 0.0f, length);
  }
}

}  // namespace qv
