// CPU triangle rasterisation: clipping at the near plane, edge functions, depth test and blending.
#include "engine/render/software_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace qv {

namespace {

// Draws clip-space triangles into an image, with a depth buffer where smaller is nearer and 1 is
// the far plane. begin() comes first, since it sets the target and viewport the other calls work
// on; clearDepth() is needed between pictures of one size because begin() keeps the old depths. A
// triangle is clipped at the near plane, projected to pixels and split into a fan, and each pixel
// centre is then tested against three edge functions. Texture coordinates and colour travel
// divided by w and are restored per pixel.
float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

SoftwareRasterizer::Vertex lerpVertex(const SoftwareRasterizer::Vertex& a, const SoftwareRasterizer::Vertex& b, float t) {
  return {glm::mix(a.clip, b.clip, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
}

// Keeps the part of the polygon in front of the near plane (z >= -w in GL clip space).
std::vector<SoftwareRasterizer::Vertex> clipNear(const std::vector<SoftwareRasterizer::Vertex>& in) {
  std::vector<SoftwareRasterizer::Vertex> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const auto& a = in[i];
    const auto& b = in[(i + 1) % in.size()];
    // Signed distances to the near plane. With da = 1 and db = -3 the edge is cut at t = 1 / 4.
    // One corner behind the plane turns a triangle into a quad.
    float da = a.clip.z + a.clip.w, db = b.clip.z + b.clip.w;
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(lerpVertex(a, b, da / (da - db)));
  }
  return out;
}

}  // namespace

void SoftwareRasterizer::begin(Image& target, const PixelRect& viewport) {
  target_ = &target;
  // Corners are clamped rather than the size: x = -10 with width 50 becomes x0 = 0, x1 = 40 and
  // width 40.
  int x0 = std::clamp(viewport.x, 0, target.width()), y0 = std::clamp(viewport.y, 0, target.height());
  int x1 = std::clamp(viewport.x + viewport.width, 0, target.width());
  int y1 = std::clamp(viewport.y + viewport.height, 0, target.height());
  viewport_ = {x0, y0, x1 - x0, y1 - y0};
  size_t n = static_cast<size_t>(target.width()) * target.height();
  if (depth_.size() != n) depth_.assign(n, 1.0f);
}

void SoftwareRasterizer::clearColor(Color c) {
  Rgba8 p = toRgba8(c);
  for (int y = viewport_.y; y < viewport_.y + viewport_.height; ++y)
    for (int x = viewport_.x; x < viewport_.x + viewport_.width; ++x) target_->setPixel(x, y, p);
}

void SoftwareRasterizer::clearGradient(Color bottom, Color top) {
  for (int y = viewport_.y; y < viewport_.y + viewport_.height; ++y) {
    // Dividing by height - 1 gives the last row exactly the top colour; a viewport one row high
    // takes the bottom colour.
    float t = viewport_.height > 1 ? static_cast<float>(y - viewport_.y) / (viewport_.height - 1) : 0.0f;
    Rgba8 p = toRgba8(glm::mix(bottom, top, t));
    for (int x = viewport_.x; x < viewport_.x + viewport_.width; ++x) target_->setPixel(x, y, p);
  }
}

void SoftwareRasterizer::clearDepth() {
  for (int y = viewport_.y; y < viewport_.y + viewport_.height; ++y)
    std::fill_n(depth_.begin() + static_cast<ptrdiff_t>(y) * target_->width() + viewport_.x, viewport_.width, 1.0f);
}

SoftwareRasterizer::ScreenVertex SoftwareRasterizer::toScreen(const Vertex& v) const {
  float invW = 1.0f / v.clip.w;
  glm::vec3 ndc = glm::vec3(v.clip) * invW;
  // Maps -1..1 onto the viewport: ndc.x = 0 in a 400 pixel wide viewport at x = 0 lands on 200.
  glm::vec2 p(viewport_.x + (ndc.x + 1.0f) * 0.5f * viewport_.width, viewport_.y + (ndc.y + 1.0f) * 0.5f * viewport_.height);
  return {p, ndc.z, invW, v.uv * invW, v.color * invW};
}

void SoftwareRasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Shading& s) {
  if (!target_ || viewport_.empty()) return;
  std::vector<Vertex> poly = clipNear({a, b, c});
  if (poly.size() < 3) return;
  std::vector<ScreenVertex> sv;
  for (const Vertex& v : poly) {
    // Written as a negation so that a NaN w is dropped too, and toScreen() never divides by zero.
    if (!(v.clip.w > 1e-7f)) return;  // only behind-the-eye geometry gets here; drop it
    sv.push_back(toScreen(v));
  }
  // A clipped triangle stays convex, so a fan covers it: a quad gives corners 0, 1, 2 and 0, 2, 3.
  for (size_t i = 1; i + 1 < sv.size(); ++i) rasterize(sv[0], sv[i], sv[i + 1], s);
}

Color SoftwareRasterizer::shade(const Shading& s, glm::vec2 uv, const Color& vertexColor) const {
  if (!s.texture) return vertexColor;
  glm::vec2 turned = s.uvRotation * (uv - glm::vec2(0.5f)) + glm::vec2(0.5f);
  glm::vec2 st = turned * glm::vec2(s.uvST.x, s.uvST.y) + glm::vec2(s.uvST.z, s.uvST.w);
  return vertexColor * s.texture->sample(st);
}

void SoftwareRasterizer::rasterize(const ScreenVertex& a, const ScreenVertex& b0, const ScreenVertex& c0, const Shading& s) {
  float area = edge(a.p, b0.p, c0.p);
  // The weights below are divided by this area, so slivers and non-finite corners have to stop
  // here.
  if (std::fabs(area) < 1e-9f || !std::isfinite(area)) return;
  // Front faces wind clockwise on screen (negative area with y up).
  bool front = area < 0;
  if ((s.cull == CullMode::Back && !front) || (s.cull == CullMode::Front && front)) return;
  // From here on counter-clockwise, so every edge function is positive inside.
  const ScreenVertex& b = front ? c0 : b0;
  const ScreenVertex& c = front ? b0 : c0;
  area = std::fabs(area);
  // Top-left rule: a pixel centre exactly on an edge belongs to one triangle only, so shared edges of
  // blended quads are not blended twice.
  auto owns = [](glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    // With y up and counter-clockwise corners, a left edge runs downwards and a top edge runs to
    // the left.
    return d.y < 0 || (d.y == 0 && d.x < 0);
  };
  bool ownBC = owns(b.p, c.p), ownCA = owns(c.p, a.p), ownAB = owns(a.p, b.p);
  int x0 = std::max(viewport_.x, static_cast<int>(std::floor(std::min({a.p.x, b.p.x, c.p.x}))));
  int x1 = std::min(viewport_.x + viewport_.width - 1, static_cast<int>(std::ceil(std::max({a.p.x, b.p.x, c.p.x}))));
  int y0 = std::max(viewport_.y, static_cast<int>(std::floor(std::min({a.p.y, b.p.y, c.p.y}))));
  int y1 = std::min(viewport_.y + viewport_.height - 1, static_cast<int>(std::ceil(std::max({a.p.y, b.p.y, c.p.y}))));
  if (x0 > x1 || y0 > y1) return;
  // Counts triangles whose box touches the viewport, even if no pixel passes; a clipped one may
  // count twice.
  ++drawn_;
  int width = target_->width();
  auto& pixels = target_->mutablePixels();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      glm::vec2 p(x + 0.5f, y + 0.5f);
      float e0 = edge(b.p, c.p, p), e1 = edge(c.p, a.p, p), e2 = edge(a.p, b.p, p);
      if (e0 < 0 || e1 < 0 || e2 < 0) continue;
      if ((e0 == 0 && !ownBC) || (e1 == 0 && !ownCA) || (e2 == 0 && !ownAB)) continue;
      // Each edge function belongs to the corner opposite its edge: at corner a, e0 equals the
      // area and w0 is 1.
      float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
      float z = w0 * a.z + w1 * b.z + w2 * c.z;
      size_t at = static_cast<size_t>(y) * width + x;
      // Equal depth fails, so of two opaque surfaces at the same depth the first one drawn stays.
      if (z < -1.0f || z > 1.0f || z >= depth_[at]) continue;
      float invW = w0 * a.invW + w1 * b.invW + w2 * c.invW;
      // Halfway between uv 0 at w = 1 and uv 1 at w = 3, uv / w averages 1/6 and 1 / w averages
      // 2/3, giving 0.25 rather than 0.5.
      glm::vec2 uv = (w0 * a.uvW + w1 * b.uvW + w2 * c.uvW) / invW;
      Color col = (w0 * a.colorW + w1 * b.colorW + w2 * c.colorW) / invW;
      Color out = shade(s, uv, col);
      if (s.blend) {
        Color dst = toColor(pixels[at]);
        float alpha = std::clamp(out.a, 0.0f, 1.0f);
        // No depth is written, so the result of overlapping blended triangles depends on the order
        // in which the caller draws them.
        pixels[at] = toRgba8(Color(glm::vec3(out) * alpha + glm::vec3(dst) * (1.0f - alpha), std::max(alpha, dst.a)));
      } else {
        depth_[at] = z;
        pixels[at] = toRgba8(Color(glm::vec3(out), 1.0f));
      }
    }
}

}  // namespace qv
