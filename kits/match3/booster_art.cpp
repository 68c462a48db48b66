// Signed-distance painting, as the board's pictures: a soft body, a dark rim, anti-aliased edges.
#include "kits/match3/booster_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace m3::boosterArt {

namespace {

// Paints the named pictures into 96x96 images out of signed distance functions. paint() picks the
// parts for a name and hands each one to shape(), which asks the part's function for a distance at
// each pixel and turns that into coverage, rim and shading. Each part is blended over what is
// already in the image, so the order of the shape() calls is the layering, back to front. The
// parts are laid out in a square running from -1 to 1 on both axes, with v pointing up.
constexpr int kSize = 96;
using Sdf = std::function<float(float, float)>;

// As for the other functions here, the result is negative inside, zero on the outline and positive
// outside; shape() relies on that sign.
float circle(float u, float v, float cx, float cy, float r) { return std::hypot(u - cx, v - cy) - r; }
float ellipse(float u, float v, float cx, float cy, float rx, float ry) {
  // Exact on the outline, only approximate away from it. With radii 0.42 and 0.30, a point 0.84
  // out along the long axis gives (2 - 1) * 0.30 = 0.30, where the real distance is 0.42. The
  // radii must not be zero.
  return (std::hypot((u - cx) / rx, (v - cy) / ry) - 1) * std::min(rx, ry);
}
// A capsule from (ax, ay) to (bx, by) of radius r.
float capsule(float u, float v, float ax, float ay, float bx, float by, float r) {
  float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
  // h is how far along the segment the nearest point lies; the clamp gives the round ends. The two
  // ends must differ, or this divides by zero.
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}
// A five-pointed star whose radius swings between inner (the notches) and r (the tips). atan2
// takes u first, so the angle starts at straight up and one tip points there.
float star(float u, float v, float r, float inner) {
  float a = std::atan2(u, v);
  float sector = 2 * 3.14159265f / 5;
  // The added 4 pi is exactly ten sectors: it keeps fmod's argument positive without turning the
  // star.
  float t = std::fmod(a + 4 * 3.14159265f, sector) / sector;
  float edge = std::abs(t - 0.5f) * 2;
  // Squaring edge curves the sides inward. With r 0.95 and inner 0.5, edge 0.5 gives a radius of
  // 0.6125, not the midpoint 0.725.
  return std::hypot(u, v) - (inner + (r - inner) * edge * edge);
}
// A box with rounded corners. hx and hy are half sizes that already include the corner radius r,
// so r should not exceed either of them.
float box(float u, float v, float cx, float cy, float hx, float hy, float r) {
  float qx = std::abs(u - cx) - hx + r, qy = std::abs(v - cy) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Blends one part over the image. The width serves for both axes, so the image must be square; rim
// is the depth of the dark band, measured inward from the outline.
void shape(qv::Image& img, const Sdf& f, qv::Color body, float rim = 0.07f) {
  const int n = img.width();
  const float px = 2.0f / n;
  qv::Color dark = body * 0.5f;
  dark.a = 1;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) * px - 1, v = 1 - (y + 0.5f) * px;  // v up
      float d = f(u, v);
      // A ramp one pixel wide centred on the outline: full cover half a pixel inside, 0.5 on the
      // line, none half a pixel outside.
      float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // Light falls from above: about 1.1 at the top, 0.75 in the middle, 0.4 at the bottom.
      float light = std::clamp(0.75f + 0.35f * v, 0.0f, 1.2f);
      qv::Color c = body * light;
      // 1 on the outline, falling to 0 at depth rim; with rim 0.07 a pixel 0.035 inside is half
      // dark.
      float edge = std::clamp((d + rim) / rim, 0.0f, 1.0f);
      c = c + (dark - c) * edge;
      c.a = cover;
      qv::Color under = qv::toColor(img.pixel(x, y));
      float a = c.a + under.a * (1 - c.a);
      // The stored colours are not multiplied by alpha, so the weighted sum is divided by the
      // combined alpha.
      qv::Color out = a > 0 ? (c * c.a + under * under.a * (1 - c.a)) / a : qv::Color(0.0f);
      out.a = a;
      img.setPixel(x, y, qv::toRgba8(out));
    }
}

}  // namespace

// Keep this list in step with the branches of paint(): a name accepted here but missing there
// would yield an empty image.
bool isArt(std::string_view name) {
  return name == kSpoon || name == kFinger || name == kLocked || name == kStarFull || name == kStarEmpty;
}

qv::Image paint(std::string_view name) {
  qv::Image img(kSize, kSize);
  if (name == kSpoon) {
    const qv::Color silver{0.80f, 0.84f, 0.90f, 1.0f};
    shape(img, [](float u, float v) { return capsule(u, v, -0.62f, -0.62f, 0.05f, 0.05f, 0.09f); }, silver);
    // Painted after the handle, whose upper end at (0.05, 0.05) lies about 0.38 from the bowl's
    // centre, within its 0.42 long radius, so the bowl hides the joint.
    shape(img, [](float u, float v) {
      // The bowl, turned along the handle.
      float c = 0.7071f, ru = (u - 0.32f) * c + (v - 0.32f) * c, rv = -(u - 0.32f) * c + (v - 0.32f) * c;
      return ellipse(ru, rv, 0, 0, 0.42f, 0.30f);
    }, silver);
    shape(img, [](float u, float v) { return circle(u, v, 0.24f, 0.44f, 0.08f); }, {1, 1, 1, 0.8f}, 0.0f);
  } else if (name == kFinger) {
    const qv::Color skin{1.0f, 0.82f, 0.68f, 1.0f};
    shape(img, [](float u, float v) { return box(u, v, 0.0f, -0.38f, 0.34f, 0.34f, 0.16f); }, skin);
    // Starts at v -0.2, inside the box whose top is at -0.04, so the two join; painted second, it
    // keeps its rim on top.
    shape(img, [](float u, float v) { return capsule(u, v, -0.08f, -0.2f, -0.08f, 0.58f, 0.13f); }, skin);
    // The sparkle at the tip.
    shape(img, [](float u, float v) {
      float du = std::abs(u - 0.38f), dv = std::abs(v - 0.7f);
      // The smaller of two distances is the union of both shapes, here two thin bars making a
      // plus.
      return std::min(box(du, dv, 0, 0, 0.22f, 0.045f, 0.04f), box(du, dv, 0, 0, 0.045f, 0.22f, 0.04f));
    }, {1.0f, 0.85f, 0.2f, 1.0f}, 0.03f);
  } else if (name == kLocked) {
    const qv::Color metal{0.62f, 0.56f, 0.70f, 1.0f};
    shape(img, [](float u, float v) {
      // The absolute value turns the disc into a band around its outline, from radius 0.28 to
      // 0.44.
      float ring = std::abs(circle(u, v, 0, 0.18f, 0.36f)) - 0.08f;
      // The larger of two distances is an intersection: below v 0.1 the result is positive, so
      // only the arch above remains.
      return v < 0.1f ? std::max(ring, 0.1f - v) : ring;
    }, metal);
    shape(img, [](float u, float v) { return box(u, v, 0, -0.32f, 0.52f, 0.4f, 0.1f); }, {0.95f, 0.75f, 0.3f, 1.0f});
    shape(img, [](float u, float v) { return std::min(circle(u, v, 0, -0.24f, 0.1f), box(u, v, 0, -0.42f, 0.04f, 0.14f, 0.02f)); },
          {0.35f, 0.25f, 0.2f, 1.0f}, 0.0f);
  } else if (name == kStarFull) {
    // Adding 0.04 to v moves the star down by that much. The empty star uses the same outline, so
    // the two can stand in for each other without a shift.
    shape(img, [](float u, float v) { return star(u, v + 0.04f, 0.95f, 0.5f); }, {1.0f, 0.80f, 0.25f, 1.0f}, 0.1f);
    shape(img, [](float u, float v) { return circle(u, v, -0.18f, 0.3f, 0.12f); }, {1, 1, 1, 0.7f}, 0.0f);
  } else if (name == kStarEmpty) {
    shape(img, [](float u, float v) { return star(u, v + 0.04f, 0.95f, 0.5f); }, {0.86f, 0.80f, 0.88f, 1.0f}, 0.1f);
  } else {
    return qv::Image();
  }
  return img;
}

}  // namespace m3::boosterArt
