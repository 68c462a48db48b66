// Colours: linear RGBA floats in 0..1 for materials and lights, and their 8-bit packing for pixels.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

namespace qv {

using Color = glm::vec4;   // r, g, b, a in 0..1 (values above 1 are allowed for lights)
using Rgba8 = glm::u8vec4;

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace colors

inline uint8_t toByte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN lands here too
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
inline Rgba8 toRgba8(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
inline Color toColor(Rgba8 p) { return Color(p) / 255.0f; }

// True when every channel is finite: colours from scripts or the store are checked before use.
inline bool isFinite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace qv
