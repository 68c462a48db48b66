// Soft-edged shapes, gradients and value noise on a float canvas.
#include "game/assets/canvas.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Paints into an array of float colours, one per pixel, row after row. The shape calls wrap a
// distance function from sdf in a lambda and pass it to shape(), which turns distance into
// coverage and hands that to blend(). Blending lays colour over what is already there, so later
// calls end up on top, while fill(), paint() and the gradient overwrite. image() converts the
// result to RGBA8. Noise is separate and holds only its seed, so its calls may come in any order.
constexpr float kPi = 3.14159265358979f;
}

// Both sides are clamped to at least 1, so the pixel array is never empty, whatever size is asked
// for.
Canvas::Canvas(int width, int height, qv::Color fill)
    : width_(std::clamp(width, 1, qv::Image::kMaxSide)),
      height_(std::clamp(height, 1, qv::Image::kMaxSide)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

qv::Color Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return qv::colors::clear;
  return px_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, const qv::Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  px_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::blend(int x, int y, const qv::Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  qv::Color& d = px_[static_cast<size_t>(y) * width_ + x];
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  float outA = a + d.a * (1.0f - a);
  // Two clear layers give an alpha near zero, which the division below could not take.
  if (outA <= 1e-6f) {
    d = qv::colors::clear;
    return;
  }
  // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
  // alpha. Red at half coverage over opaque white gives a = 0.5, outA = 1 and (1, 0.5, 0.5).
  glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1.0f - a)) / outA;
  d = qv::Color(rgb, outA);
}

void Canvas::fill(const qv::Color& c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::verticalGradient(const qv::Color& bottom, const qv::Color& top) {
  for (int y = 0; y < height_; ++y) {
    // The last row reaches t = 1 exactly; a canvas one row high takes the bottom colour instead of
    // dividing by zero.
    float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
    qv::Color c = bottom + (top - bottom) * t;
    for (int x = 0; x < width_; ++x) set(x, y, c);
  }
}

void Canvas::paint(const std::function<qv::Color(glm::vec2)>& colourAt) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) set(x, y, colourAt({x + 0.5f, y + 0.5f}));
}

void Canvas::tint(const std::function<float(glm::vec2)>& amountAt, const qv::Color& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) blend(x, y, colour, amountAt({x + 0.5f, y + 0.5f}));
}

void Canvas::shape(const Distance& d, const qv::Color& c, glm::vec2 boxMin, glm::vec2 boxMax, float soft) {
  soft = std::max(soft, 0.01f);
  // The box grows by the soft edge plus a pixel, then is cut to the canvas. A box wholly outside
  // leaves x0 > x1 or y0 > y1, and nothing is drawn.
  int x0 = std::max(0, static_cast<int>(std::floor(boxMin.x - soft - 1)));
  int y0 = std::max(0, static_cast<int>(std::floor(boxMin.y - soft - 1)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(boxMax.x + soft + 1)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(boxMax.y + soft + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dist = d({x + 0.5f, y + 0.5f});
      // The soft band straddles the outline: with soft = 1 a distance of -0.5 gives full cover, 0
      // gives half and 0.5 gives none.
      float cover = std::clamp(0.5f - dist / soft, 0.0f, 1.0f);
      if (cover > 0.0f) blend(x, y, c, cover);
    }
}

void Canvas::circle(glm::vec2 centre, float radius, const qv::Color& c, float soft) {
  shape([=](glm::vec2 p) { return sdf::circle(p, centre, radius); }, c, centre - radius, centre + radius, soft);
}

void Canvas::ellipse(glm::vec2 centre, glm::vec2 radii, const qv::Color& c, float soft) {
  shape([=](glm::vec2 p) { return sdf::ellipse(p, centre, radii); }, c, centre - radii, centre + radii, soft);
}

void Canvas::roundedRect(glm::vec2 min, glm::vec2 max, float radius, const qv::Color& c, float soft) {
  shape([=](glm::vec2 p) { return sdf::roundedRect(p, min, max, radius); }, c, min, max, soft);
}

void Canvas::line(glm::vec2 a, glm::vec2 b, float width, const qv::Color& c, float soft) {
  float h = width * 0.5f;
  shape([=](glm::vec2 p) { return sdf::segment(p, a, b, h); }, c, glm::min(a, b) - h, glm::max(a, b) + h, soft);
}

void Canvas::heart(glm::vec2 centre, float size, const qv::Color& c, float soft) {
  shape([=](glm::vec2 p) { return sdf::heart(p, centre, size); }, c, centre - size, centre + size, soft);
}

void Canvas::star(glm::vec2 centre, float outer, float inner, int points, const qv::Color& c, float soft) {
  shape([=](glm::vec2 p) { return sdf::star(p, centre, outer, inner, points); }, c, centre - outer, centre + outer,
        soft);
}

qv::Image Canvas::image() const {
  qv::Image out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.setPixel(x, y, qv::toRgba8(get(x, y)));
  return out;
}

namespace sdf {

float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  glm::vec2 q = (p - centre) / glm::max(radii, glm::vec2(1e-3f));
  float k = glm::length(q);
  // Scaling the unit-circle distance by the gradient keeps the edge one pixel soft all round.
  glm::vec2 grad = q / (glm::max(radii, glm::vec2(1e-3f)) * std::max(k, 1e-4f));
  // With radii (10, 5), a point 12 to the right has k = 1.2 and a gradient of 0.1, so the result
  // is 2 pixels. At the centre the gradient is zero and the floor yields a large negative
  // distance, still inside.
  return (k - 1.0f) / std::max(glm::length(grad), 1e-4f);
}

float roundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
  glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // The radius is held to half the shorter side. max must not lie below min on either axis, since
  // std::clamp needs its upper bound at or above the lower.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  glm::vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // The projection is held between the ends, which rounds the caps. When a and b coincide, t stays
  // 0 and the line becomes a dot.
  float t = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t)) - halfWidth;
}

float heart(glm::vec2 p, glm::vec2 centre, float size) {
  // Two circles and the square that joins them, turned 45 degrees: a plain, even heart.
  glm::vec2 q = (p - centre) / (size * 0.5f);
  // Moves the heart down within its box. In these half-size units the lobes top out at 0.52 and
  // the point reaches -0.89, all inside the box heart() passes.
  q.y += 0.25f;
  glm::vec2 r((q.x - q.y) * 0.70710678f, (q.x + q.y) * 0.70710678f);
  float box = roundedRect(r, glm::vec2(-0.45f), glm::vec2(0.45f), 0.05f);
  float c1 = circle(r, glm::vec2(0.0f, 0.45f), 0.45f);
  float c2 = circle(r, glm::vec2(-0.45f, 0.0f), 0.45f);
  return std::min(box, std::min(c1, c2)) * size * 0.5f;
}

float star(glm::vec2 p, glm::vec2 centre, float outer, float inner, int points) {
  points = std::max(points, 3);
  glm::vec2 q = p - centre;
  float sector = 2.0f * kPi / static_cast<float>(points);
  float a = std::atan2(q.x, q.y);
  // Folds the angle into one sector centred on a tip, -36 to 36 degrees for five points. fmod
  // keeps the sign of its input, so 8 pi, a whole number of sectors, is added first to keep it
  // positive.
  a = std::fmod(a + sector * 0.5f + 8.0f * kPi, sector) - sector * 0.5f;
  // The absolute value mirrors the sector's halves, leaving a single edge from tip to notch to
  // measure against.
  glm::vec2 local = glm::length(q) * glm::vec2(std::sin(std::fabs(a)), std::cos(a));
  glm::vec2 tip(0.0f, outer), notch(std::sin(sector * 0.5f) * inner, std::cos(sector * 0.5f) * inner);
  glm::vec2 e = notch - tip;
  float t = std::clamp(glm::dot(local - tip, e) / glm::dot(e, e), 0.0f, 1.0f);
  float d = glm::length(local - (tip + e * t));
  float side = (local.x - tip.x) * e.y - (local.y - tip.y) * e.x;  // inside when on the centre's side
  return side > 0 ? -d : d;
}

}  // namespace sdf

float Noise::cell(int x, int y) const {
  uint32_t h = seed_ * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

float Noise::value(glm::vec2 p) const {
  // floor, not a plain cast, keeps cells continuous below zero: -0.3 falls in cell -1 with t =
  // 0.7.
  glm::vec2 f = glm::floor(p);
  glm::vec2 t = p - f;
  // The cubic has zero slope at 0 and 1, so neighbouring cells meet without a crease.
  t = t * t * (3.0f - 2.0f * t);
  int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
  float a = cell(x, y), b = cell(x + 1, y), c = cell(x, y + 1), d = cell(x + 1, y + 1);
  return glm::mix(glm::mix(a, b, t.x), glm::mix(c, d, t.x), t.y);
}

float Noise::fractal(glm::vec2 p, int octaves) const {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int i = 0; i < std::max(octaves, 1); ++i) {
    sum += value(p) * weight;
    total += weight;
    p *= 2.0f;
    weight *= 0.5f;
  }
  // Dividing by the weights used restores the 0..1 range; four octaves add up to only 0.9375.
  return sum / total;
}

}  // namespace game
