// Rectangles of the retained UI, y growing upward from the bottom-left, and the mapping from a canvas's
// units to screen pixels.
#pragma once
#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace qv {

struct UiArea {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {xMax(), yMax()}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so two areas that share an edge never both take a point on it.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  UiArea intersect(const UiArea& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  static UiArea fromCorners(glm::vec2 a, glm::vec2 b) {
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  static UiArea everything() {
    constexpr float big = std::numeric_limits<float>::max() / 4;
    return {-big, -big, 2 * big, 2 * big};
  }
  bool operator==(const UiArea&) const = default;
};

// Canvas units to pixels: pixel = unit * scale + offset (scale and move; rotation is not modelled).
struct UiMapping {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
  glm::vec2 invert(glm::vec2 p) const { return (p - offset) / scale; }
  UiArea apply(const UiArea& a) const { return UiArea::fromCorners(apply(a.min()), apply(a.max())); }
  UiArea invert(const UiArea& a) const { return UiArea::fromCorners(invert(a.min()), invert(a.max())); }
  // This mapping after scaling by `s` about `pivot` (both in this mapping's input units).
  UiMapping scaledAbout(glm::vec2 pivot, glm::vec2 s) const {
    return {scale * s, offset + (pivot - pivot * s) * scale};
  }
};

}  // namespace qv
