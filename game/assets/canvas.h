// A painting surface for generated textures: float colours over an RGBA8 image, with soft-edged shapes drawn
// from signed distances, gradients and seeded value noise. Everything is deterministic.
#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/image.h"

namespace game {

class Canvas {
 public:
  // A signed distance in pixels: negative inside the shape.
  using Distance = std::function<float(glm::vec2)>;

  Canvas(int width, int height, qv::Color fill = qv::colors::clear);

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  // Pixels from the bottom-left; reads outside give clear, writes outside are ignored.
  qv::Color get(int x, int y) const;
  void set(int x, int y, const qv::Color& c);
  // Lays `c` over the pixel by `c.a * coverage` (source over).
  void blend(int x, int y, const qv::Color& c, float coverage = 1.0f);

  void fill(const qv::Color& c);
  void verticalGradient(const qv::Color& bottom, const qv::Color& top);
  // Each pixel from a function of its centre (in pixels).
  void paint(const std::function<qv::Color(glm::vec2)>& colourAt);
  // Blends `colour` over every pixel by a function of its centre (0..1).
  void tint(const std::function<float(glm::vec2)>& amountAt, const qv::Color& colour);

  // Shapes, anti-aliased over `soft` pixels at their edge. `box` limits the pixels visited (min, max).
  void shape(const Distance& d, const qv::Color& c, glm::vec2 boxMin, glm::vec2 boxMax, float soft = 1.0f);
  void circle(glm::vec2 centre, float radius, const qv::Color& c, float soft = 1.0f);
  void ellipse(glm::vec2 centre, glm::vec2 radii, const qv::Color& c, float soft = 1.0f);
  void roundedRect(glm::vec2 min, glm::vec2 max, float radius, const qv::Color& c, float soft = 1.0f);
  void line(glm::vec2 a, glm::vec2 b, float width, const qv::Color& c, float soft = 1.0f);
  // A heart whose width is about `size`, point down.
  void heart(glm::vec2 centre, float size, const qv::Color& c, float soft = 1.0f);
  void star(glm::vec2 centre, float outer, float inner, int points, const qv::Color& c, float soft = 1.0f);

  qv::Image image() const;

 private:
  int width_, height_;
  std::vector<qv::Color> px_;
};

// Signed distances in pixels, for shapes that the canvas has no call for.
namespace sdf {
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);  // approximate, good near the edge
float roundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float heart(glm::vec2 p, glm::vec2 centre, float size);
float star(glm::vec2 p, glm::vec2 centre, float outer, float inner, int points);
}  // namespace sdf

// Smooth value noise in 0..1 from a seed: the same seed and point always give the same value.
class Noise {
 public:
  explicit Noise(uint32_t seed) : seed_(seed) {}
  float value(glm::vec2 p) const;
  // Octaves of value noise, each at twice the frequency and half the weight.
  float fractal(glm::vec2 p, int octaves = 4) const;
  // A hash in 0..1 of an integer cell.
  float cell(int x, int y) const;

 private:
  uint32_t seed_;
};

}  // namespace game
