// Painting by signed distances: every shape is a distance function, shaded with a soft gradient, a dark
// outline and a gloss, and anti-aliased over one pixel.
#include "kits/match3/art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <cstdlib>

namespace m3::art {

namespace {

using Sdf = std::function<float(float, float)>;  // distance in picture units (-1..1 across), < 0 inside
constexpr float kPi = std::numbers::pi_v<float>;

qv::Color mix(qv::Color a, qv::Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
qv::Color rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

void over(qv::Image& img, int x, int y, qv::Color c) {
  if (c.a <= 0) return;
  qv::Color d = qv::toColor(img.pixel(x, y));
  // Source-over blending on colours that are not premultiplied: each side is weighted by its alpha
  // and the sum divided by the resulting alpha. A half-opaque colour over an empty pixel keeps its
  // full colour with alpha 0.5; over an opaque pixel the alpha comes out as 1.
  float a = c.a + d.a * (1 - c.a);
  qv::Color out = a > 0 ? (c * c.a + d * d.a * (1 - c.a)) / a : qv::Color(0.0f);
  out.a = a;
  img.setPixel(x, y, qv::toRgba8(out));
}

// Draws a filled shape: body colour light at the top, darker below, an outline, and a gloss near the top.
void shape(qv::Image& img, const Sdf& f, qv::Color body, float outline = 0.06f, bool gloss = true) {
  const int n = img.width();
  const float px = 2.0f / n;
  qv::Color dark = body * 0.55f;
  dark.a = 1;
  qv::Color light = mix(body, qv::colors::white, 0.35f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at the pixel's centre; v grows upwards, so row 0 is the bottom of the picture.
      float u = (x + 0.5f) * px - 1, v = (y + 0.5f) * px - 1;
      float d = f(u, v);
      // Coverage falls from 1 to 0 across one pixel centred on the edge: half a pixel inside gives
      // 1, on the edge 0.5, half a pixel outside 0. For a 96-pixel chip px is about 0.021.
      float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // The dark mix starts at a depth of outline and is full at the edge: with outline 0.06, a
      // depth of 0.03 is half dark.
      qv::Color c = mix(mix(body * 0.8f, light, (v + 1) * 0.5f), dark, std::clamp((d + outline) / outline, 0.0f, 1.0f));
      if (gloss) {
        // The gloss is an ellipse centred at (-0.25, 0.42), at most 55% white in its middle, and
        // the depth test keeps it off the outline.
        float gx = (u + 0.25f) / 0.35f, gy = (v - 0.42f) / 0.18f;
        float g = 1 - (gx * gx + gy * gy);
        if (g > 0 && d < -outline) c = mix(c, qv::colors::white, g * 0.55f);
      }
      c.a = body.a * cover;
      over(img, x, y, c);
    }
}

float circle(float u, float v, float r) { return std::sqrt(u * u + v * v) - r; }
// The half-widths hx and hy include the rounding: the core is shrunk by r and the distance grown
// back by r. The max terms measure outside the core, the min term the depth inside it.
float box(float u, float v, float hx, float hy, float r) {
  float qx = std::abs(u) - hx + r, qy = std::abs(v) - hy + r;
  return std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
         std::min(std::max(qx, qy), 0.0f) - r;
}
// A regular polygon of `k` corners, radius r, the first corner at the top, corners rounded by `round`.
float polygon(float u, float v, int k, float r, float round) {
  // atan2(u, v) measures clockwise from the top. Adding 4 pi, a whole number of sectors for any k,
  // keeps fmod's argument positive without turning the shape.
  float a = std::atan2(u, v);
  float sector = 2 * kPi / k;
  // Angle from the nearest edge's normal; the normals lie half a sector from the corners.
  float t = std::fmod(a + 4 * kPi, sector) - sector * 0.5f;
  float len = std::sqrt(u * u + v * v);
  // The flat edges lie r * cos(half a sector) - round from the centre: for the blue hexagon 0.82 *
  // 0.866 - 0.06, about 0.65.
  return len * std::cos(t) - r * std::cos(sector * 0.5f) + round;
}
float star(float u, float v, float r, float inner) {
  float a = std::atan2(u, v);
  float sector = 2 * kPi / 5;
  float t = std::fmod(a + 4 * kPi, sector) / sector;  // 0..1 across one point
  float edge = std::abs(t - 0.5f) * 2;                // 1 at a point, 0 between
  // Squaring edge hollows the sides. With r 0.92 and inner 0.5, an edge of 0.5 gives a radius of
  // 0.5 + 0.42 * 0.25 = 0.605. The result is measured along the ray from the centre, so it is not
  // the true distance to the side.
  float rad = inner + (r - inner) * edge * edge;
  return std::sqrt(u * u + v * v) - rad;
}
float heart(float u, float v, float s) {
  u /= s;
  v = (v + 0.15f * s) / s;
  float x = std::abs(u);
  float d1 = std::sqrt((x - 0.42f) * (x - 0.42f) + (v - 0.25f) * (v - 0.25f)) - 0.45f;
  float d2 = (x + v * 0.9f - 0.55f) * 0.72f;  // the point at the bottom
  float tri = std::max(d2, -v - 0.85f);
  float d = std::min(d1, v < 0.3f ? std::max(tri, x - 0.95f) : d1);
  // Scaled back to picture units, so the outline and the smoothing keep their width at any s.
  return d * s;
}
float drop(float u, float v) {
  float d = circle(u, v + 0.2f, 0.55f);
  // A cone with its tip at v = 0.85, joined to the ball: at v = 0 it reaches 0.6375 / 1.3, about
  // 0.49, to either side. Below v = -0.2 only the ball counts.
  float cone = std::abs(u) * 1.3f + (v - 0.85f) * 0.75f;
  return v > -0.2f ? std::min(d, std::max(cone, -0.2f - v + 0.0f)) : d;
}

// The order of the shapes has to agree with the colours in colour(), since paintChip looks up both
// with the same index.
Sdf chipShape(int colour) {
  switch (colour) {
    case 0: return [](float u, float v) { return circle(u, v, 0.78f); };                 // red ball
    case 1: return [](float u, float v) { return box(u, v, 0.7f, 0.7f, 0.22f); };        // orange square
    case 2: return [](float u, float v) { return polygon(u, v + 0.12f, 3, 0.9f, 0.1f); }; // yellow triangle
    case 3: return [](float u, float v) { return polygon(u, v, 4, 0.86f, 0.08f); };      // green diamond
    case 4: return [](float u, float v) { return polygon(u, v, 6, 0.82f, 0.06f); };      // blue hexagon
    default: return [](float u, float v) { return star(u, v, 0.92f, 0.5f); };            // purple star
  }
}

void paintChip(qv::Image& img, const Chip& c) {
  switch (c.kind) {
    case ChipKind::Plain: shape(img, chipShape(c.colour), colour(c.colour)); break;
    case ChipKind::Stone: {
      shape(img, [](float u, float v) { return polygon(u * 1.05f, v * 1.15f, 7, 0.8f, 0.12f); }, rgb(150, 146, 160));
      shape(img, [](float u, float v) { return circle(u + 0.25f, v + 0.2f, 0.12f); }, rgb(110, 106, 122), 0.03f, false);
      shape(img, [](float u, float v) { return circle(u - 0.3f, v + 0.05f, 0.08f); }, rgb(110, 106, 122), 0.03f, false);
      break;
    }
    case ChipKind::SugarDrop:
      shape(img, [](float u, float v) { return drop(u, v); }, rgb(255, 150, 205));
      shape(img, [](float u, float v) { return star(u, v + 0.18f, 0.3f, 0.15f); }, rgb(255, 255, 255, 0.9f), 0.03f, false);
      break;
    case ChipKind::SimpleBomb:
      // The bomb keeps the plain chip's shape and colour underneath, so it still shows what it
      // matches. In the next layer abs(distance) - 0.09 turns a circle into a band, from radius
      // 0.33 to 0.51.
      shape(img, chipShape(c.colour), colour(c.colour));
      shape(img, [](float u, float v) { return std::abs(circle(u, v, 0.42f)) - 0.09f; }, rgb(255, 255, 255, 0.95f), 0.03f, false);
      shape(img, [](float u, float v) { return circle(u, v, 0.16f); }, rgb(40, 30, 50), 0.03f, false);
      break;
    case ChipKind::CrossBomb:
      shape(img, chipShape(c.colour), colour(c.colour));
      shape(img, [](float u, float v) { return std::min(box(u, v, 0.62f, 0.1f, 0.08f), box(u, v, 0.1f, 0.62f, 0.08f)); },
            rgb(255, 255, 255, 0.95f), 0.04f, false);
      break;
    case ChipKind::Ladybird:
      // This disc carries the match colour; the red one of radius 0.56 covers its middle and
      // leaves the colour showing as a rim.
      shape(img, [](float u, float v) { return circle(u, v, 0.8f); }, colour(c.colour));
      shape(img, [](float u, float v) { return circle(u, v - 0.08f, 0.56f); }, rgb(226, 30, 40));
      shape(img, [](float u, float v) { return circle(u, v + 0.52f, 0.26f); }, rgb(30, 25, 35), 0.03f, false);
      for (float dx : {-0.25f, 0.25f})
        for (float dy : {-0.05f, -0.35f})
          shape(img, [dx, dy](float u, float v) { return circle(u - dx, v - dy, 0.1f); }, rgb(30, 25, 35), 0.02f, false);
      shape(img, [](float u, float v) { return box(u, v + 0.05f, 0.02f, 0.5f, 0.01f); }, rgb(30, 25, 35), 0.01f, false);
      break;
    case ChipKind::ColourBomb:
    case ChipKind::UltraColour:
    case ChipKind::RainbowHeart: {
      Sdf outer = c.kind == ChipKind::RainbowHeart ? Sdf([](float u, float v) { return heart(u, v, 0.92f); })
                                                    : Sdf([](float u, float v) { return circle(u, v, 0.8f); });
      shape(img, outer, rgb(60, 40, 90));
      for (int k = 0; k < 6; ++k) {
        float a0 = k * 2 * kPi / 6;
        shape(img,
              [&outer, a0](float u, float v) {
                float a = std::atan2(v, u) - a0;
                a = std::fmod(a + 4 * kPi, 2 * kPi);
                float wedge = a < 2 * kPi / 6 ? -1.0f : 1.0f;
                // Inside the wedge the floor of -0.05 is deeper than the 0.02 outline, so
                // neighbouring wedges meet without a dark line. The factor 1.15 shrinks the outer
                // shape and leaves a dark rim: for the disc the wedges end at 0.8 / 1.15, about
                // 0.70.
                return std::max(outer(u * 1.15f, v * 1.15f), wedge * 0.05f);
              },
              colour(k), 0.02f, false);
      }
      if (c.kind == ChipKind::UltraColour)
        shape(img, [](float u, float v) { return star(u, v, 0.45f, 0.22f); }, rgb(255, 255, 255), 0.04f, false);
      else
        shape(img, [](float u, float v) { return circle(u, v, 0.2f); }, rgb(255, 255, 255), 0.04f, false);
      break;
    }
    case ChipKind::None: break;
  }
}

void tile(qv::Image& img, qv::Color c) {
  shape(img, [](float u, float v) { return box(u, v, 0.97f, 0.97f, 0.18f); }, c, 0.04f, false);
}

void ring(qv::Image& img) {
  const int n = img.width();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) * 2.0f / n - 1, v = (y + 0.5f) * 2.0f / n - 1;
      float r = std::sqrt(u * u + v * v);
      // A bright band at radius 0.7 plus a faint glow in the middle: alpha is about 0.35 at the
      // centre, full at 0.7 and nearly 0 at radius 1, so the picture's borders do not show.
      float a = std::exp(-std::pow((r - 0.7f) / 0.12f, 2.0f)) + 0.35f * std::exp(-std::pow(r / 0.35f, 2.0f));
      over(img, x, y, qv::Color(1.0f, 0.95f, 0.6f, std::clamp(a, 0.0f, 1.0f)));
    }
}

}  // namespace

qv::Color colour(int index) {
  static const qv::Color k[kMaxColours] = {rgb(238, 64, 72),  rgb(255, 150, 40), rgb(255, 218, 50),
                                           rgb(80, 200, 90),  rgb(60, 140, 240), rgb(170, 90, 230)};
  return k[std::clamp(index, 0, kMaxColours - 1)];
}

std::string wheelName(int sectors) { return "m3/wheel/" + std::to_string(sectors); }

std::string chipName(const Chip& c) {
  std::string n = std::string("m3/chip/") + chipKindName(c.kind);
  // Only matching kinds carry a colour in the name, and paint refuses such a kind without one; the
  // other kinds have a single picture each.
  if (matches(c.kind)) n += "/" + std::to_string(std::clamp<int>(c.colour, 0, kMaxColours - 1));
  return n;
}

std::string jellyName(int layers) { return "m3/jelly/" + std::to_string(std::clamp(layers, 1, 2)); }

std::string blockName(BlockKind kind, int level) {
  switch (kind) {
    case BlockKind::Branch: return "m3/branch";
    case BlockKind::Weed: return "m3/weed";
    default: return "m3/block/" + std::to_string(std::clamp(level, 1, 3));
  }
}

// Paints the whole picture just to see whether it is empty: the answer cannot differ from paint's,
// but each call on an "m3/" name costs a painting.
bool isArt(std::string_view name) { return name.starts_with("m3/") && !paint(name).empty(); }

// The wheel's disc: `n` slices of alternating colours, the first centred at the top and the rest clockwise,
// a gold rim and a hub.
qv::Image wheel(int n) {
  const int size = 512;
  qv::Image img(size, size);
  const qv::Color slices[4] = {rgb(255, 196, 222), rgb(255, 240, 190), rgb(196, 232, 255), rgb(214, 242, 200)};
  const float px = 2.0f / size, step = 2 * kPi / n;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) * px - 1, v = (y + 0.5f) * px - 1, r = std::sqrt(u * u + v * v);
      float cover = std::clamp(0.5f - (r - 0.97f) / px, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // Clockwise from the top, half a slice back so that slice 0 is centred there.
      float a = std::fmod(std::atan2(u, v) + step / 2 + 4 * kPi, 2 * kPi);
      // With 8 slices a step is 45 degrees: the top reads as 22.5 and falls in slice 0, while 30
      // degrees clockwise reads as 52.5 and falls in slice 1. The min guards against a rounding
      // that would give n.
      int k = std::min(n - 1, static_cast<int>(a / step));
      float edge = std::abs(std::remainder(a, step)) * r;  // distance to the nearest slice border
      // Three colours in turn; the last slice takes a fourth when it would match the first.
      qv::Color c = slices[(k == n - 1 && k % 3 == 0) ? 3 : k % 3];
      c = mix(c, rgb(255, 255, 255), 0.25f * (1 - r));
      if (edge < 0.012f) c = rgb(255, 255, 255);
      if (r > 0.88f) c = mix(rgb(230, 170, 60), rgb(255, 220, 120), (v + 1) * 0.5f);
      if (r < 0.16f) c = mix(rgb(200, 90, 150), rgb(255, 150, 200), (v + 1) * 0.5f);
      c.a = cover;
      over(img, x, y, c);
    }
  return img;
}

qv::Image paint(std::string_view name) {
  qv::Image img(kSize, kSize);
  if (name.starts_with("m3/wheel/")) {
    std::string_view rest = name.substr(9);
    if (rest == "light") {
      shape(img, [](float u, float v) { return std::abs(circle(u, v, 0.8f)) - 0.12f; }, rgb(255, 236, 120, 0.95f), 0.04f, false);
      return img;
    }
    // Only the plain form of a number passes: "07" reads as 7 but does not print back as "07", so
    // it gives an empty image, as do 1 and 13.
    int n = rest.size() == 1 || rest.size() == 2 ? std::atoi(std::string(rest).c_str()) : 0;
    if (n < 2 || n > 12 || std::to_string(n) != rest) return {};
    return wheel(n);
  }
  if (name.starts_with("m3/chip/")) {
    std::string_view rest = name.substr(8);
    size_t slash = rest.find('/');
    std::string_view kind = rest.substr(0, slash);
    int col = slash == std::string_view::npos ? 0 : rest[slash + 1] - '0';
    // Kinds are found by name, skipping number 0. A kind numbered above Ladybird would not be
    // found, so this bound has to follow the enum.
    for (int k = 0; k <= static_cast<int>(ChipKind::Ladybird); ++k)
      if (kind == chipKindName(static_cast<ChipKind>(k)) && k != 0) {
        if (matches(static_cast<ChipKind>(k)) && (slash == std::string_view::npos || col < 0 || col >= kMaxColours))
          return {};
        paintChip(img, Chip{static_cast<ChipKind>(k), static_cast<int8_t>(col)});
        return img;
      }
    return {};
  }
  if (name == kTile) tile(img, rgb(255, 248, 236, 0.92f));
  else if (name == kTileDark) tile(img, rgb(236, 224, 246, 0.92f));
  else if (name == "m3/jelly/1" || name == "m3/jelly/2") {
    bool two = name.back() == '2';
    shape(img, [](float u, float v) { return box(u, v, 0.95f, 0.95f, 0.3f); }, two ? rgb(235, 60, 160, 0.75f) : rgb(255, 120, 200, 0.6f),
          0.08f, true);
    if (two) shape(img, [](float u, float v) { return std::abs(box(u, v, 0.7f, 0.7f, 0.22f)) - 0.05f; }, rgb(255, 220, 245, 0.8f), 0.02f, false);
  } else if (name == kJam) {
    // The wave moves the edge in and out by up to 0.04, which gives the jam its uneven border.
    shape(img, [](float u, float v) { return box(u, v, 0.95f, 0.95f, 0.35f) + 0.04f * std::sin(u * 9) * std::cos(v * 7); },
          rgb(180, 20, 60, 0.55f), 0.05f, false);
  } else if (name.starts_with("m3/block/")) {
    int layers = name.back() - '0';
    // The prefix has 9 characters, so a length of 10 means exactly one digit follows.
    if (layers < 1 || layers > 3 || name.size() != 10) return {};
    qv::Color wood[3] = {rgb(214, 160, 96), rgb(176, 118, 64), rgb(130, 84, 50)};
    shape(img, [](float u, float v) { return box(u, v, 0.9f, 0.9f, 0.14f); }, wood[layers - 1], 0.08f, false);
    for (int i = 0; i < layers; ++i) {
      // One line per layer, at heights 0.5, 0 and -0.5, so the strength shows by count as well as
      // by the darker wood.
      float y0 = 0.5f - i * 0.5f;
      shape(img, [y0](float u, float v) { return box(u, v - y0, 0.78f, 0.05f, 0.03f); }, wood[layers - 1] * 0.7f, 0.02f, false);
    }
  } else if (name == "m3/branch") {
    shape(img, [](float u, float v) { return box(u, v, 0.9f, 0.9f, 0.2f); }, rgb(120, 180, 90, 0.5f), 0.05f, false);
    shape(img, [](float u, float v) { return std::abs(u + v * 0.3f) - 0.1f + 0.0f * v; }, rgb(120, 80, 40), 0.04f, false);
    for (float s : {-1.0f, 1.0f})
      shape(img, [s](float u, float v) { return circle(u - s * 0.35f, v - s * 0.25f, 0.22f); }, rgb(90, 190, 70), 0.04f, true);
  } else if (name == "m3/weed") {
    shape(img, [](float u, float v) { return box(u, v, 0.92f, 0.92f, 0.3f); }, rgb(60, 130, 60), 0.06f, false);
    for (int k = 0; k < 5; ++k) {
      float a = k * 2 * kPi / 5;
      shape(img, [a](float u, float v) { return circle(u - 0.45f * std::cos(a), v - 0.45f * std::sin(a), 0.3f); },
            rgb(90, 170, 70), 0.05f, true);
    }
  } else if (name == kBlast) {
    ring(img);
  } else if (name == kSpark) {
    shape(img, [](float u, float v) { return star(u, v, 0.95f, 0.2f); }, rgb(255, 250, 200, 0.95f), 0.02f, false);
  } else if (name == kHint) {
    shape(img, [](float u, float v) { return std::abs(box(u, v, 0.9f, 0.9f, 0.3f)) - 0.07f; }, rgb(255, 255, 255, 0.95f), 0.03f, false);
  } else if (name == kExit) {
    // Negating v turns the first corner to the bottom, so the triangle points down.
    shape(img, [](float u, float v) { return std::max(polygon(u, -v, 3, 0.6f, 0.05f), -1.0f); }, rgb(255, 150, 205, 0.9f));
  } else if (name == kLadybird) {
    paintChip(img, Chip{ChipKind::Ladybird, 0});
  } else {
    // isArt relies on this empty image to tell an unknown name.
    return {};
  }
  return img;
}

}  // namespace m3::art
