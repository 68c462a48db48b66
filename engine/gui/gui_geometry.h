// Rectangles and the scale matrix of the immediate-mode GUI: pixels, y growing downward from the top-left.
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace qv {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 position() const { return {x, y}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so two rectangles that share an edge never both contain a point on it.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  GuiRect translated(glm::vec2 d) const { return {x + d.x, y + d.y, width, height}; }
  GuiRect intersect(const GuiRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const GuiRect&) const = default;
};

// GUI coordinates to screen pixels: screen = gui * scale + offset. Scale and move only: text stays upright.
struct GuiMatrix {
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};

  static GuiMatrix scaled(float s) { return {{s, s}, {0, 0}}; }
  glm::vec2 toScreen(glm::vec2 p) const { return p * scale + offset; }
  glm::vec2 fromScreen(glm::vec2 p) const { return (p - offset) / scale; }
  GuiRect toScreen(const GuiRect& r) const {
    glm::vec2 a = toScreen(r.position()), b = toScreen(r.position() + r.size());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  bool operator==(const GuiMatrix&) const = default;
};

}  // namespace qv
