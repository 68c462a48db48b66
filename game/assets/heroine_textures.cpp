// Painters of the heroine's textures: eyes, hair strands, skin, the face with its blush, and dresses.
//
// The face texture is laid out for the head's spherical mapping: u runs once around the head with the nose
// at u = 0.5, v from the bottom (0) to the top (1) of the head. Hair textures run across a strand in u and
// along it in v, root at the top, so the glossy band lands on every strand at the same height.
#include <algorithm>
#include <cmath>

#include "game/assets/canvas.h"
#include "game/assets/palette.h"
#include "game/assets/textures.h"

namespace game::paint {

namespace {

// The iris: a top-dark gradient with a rim, a soft pupil and a glowing lower crescent.
void iris(Canvas& c, const Swatch& s, glm::vec2 centre, glm::vec2 radii) {
  float top = centre.y + radii.y, bottom = centre.y - radii.y;
  c.shape([=](glm::vec2 p) { return sdf::ellipse(p, centre, radii); }, s.dark, centre - radii, centre + radii);
  glm::vec2 inner = radii * 0.88f;
  for (int y = static_cast<int>(bottom); y <= static_cast<int>(top); ++y) {
    float t = std::clamp((y - bottom) / (top - bottom), 0.0f, 1.0f);
    qv::Color col = t > 0.5f ? mix(s.base, s.dark, (t - 0.5f) * 1.6f) : mix(s.light, s.base, t * 2.0f);
    for (int x = static_cast<int>(centre.x - radii.x); x <= static_cast<int>(centre.x + radii.x); ++x) {
      float d = sdf::ellipse({x + 0.5f, y + 0.5f}, centre, inner);
      c.blend(x, y, col, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
  c.ellipse(centre + glm::vec2(0, radii.y * 0.05f), radii * glm::vec2(0.42f, 0.46f), mix(s.dark, qv::colors::black, 0.5f),
            3.0f);
  c.ellipse(centre - glm::vec2(0, radii.y * 0.55f), radii * glm::vec2(0.55f, 0.22f), qv::Color(glm::vec3(s.light), 0.7f),
            6.0f);
}

qv::Color hairAt(const Swatch& s, const Noise& n, glm::vec2 uv) {
  float streak = n.fractal(glm::vec2(uv.x * 48.0f, uv.y * 3.0f), 3);
  qv::Color col = mix(s.dark, s.base, std::clamp(0.45f + streak * 0.8f, 0.0f, 1.0f));
  // The glossy ring, cut into zig-zag strokes the way manga hair highlights are drawn.
  float zig = 0.025f * std::fabs(std::fmod(uv.x * 24.0f, 2.0f) - 1.0f);
  float band = std::fabs(uv.y - (0.74f + zig)) / 0.035f;
  float gloss = std::clamp(1.0f - band, 0.0f, 1.0f) * (0.55f + 0.45f * n.value({uv.x * 30.0f, 5.0f}));
  col = mix(col, s.light, gloss * 0.85f);
  if (uv.y > 0.9f) col = mix(col, s.dark, (uv.y - 0.9f) * 4.0f);  // roots sit in shadow
  return col;
}

}  // namespace

qv::Image eye(int colour, bool left, int size) {
  const Swatch& s = Palette::eye(colour);
  Canvas c(size, size, Palette::colour("sclera"));
  float k = static_cast<float>(size);
  // The lash casts a lilac shadow on the top of the white.
  c.tint([=](glm::vec2 p) { return std::clamp((p.y / k - 0.72f) * 2.5f, 0.0f, 0.6f); }, qv::Color(0.78f, 0.72f, 0.9f, 1));
  glm::vec2 centre(k * 0.5f, k * 0.47f);
  iris(c, s, centre, glm::vec2(k * 0.34f, k * 0.43f));
  // Highlights: one big and one small, the same way round on both eyes (one light), the small one nudged
  // outward so the pair does not look pasted.
  float side = left ? -1.0f : 1.0f;
  c.ellipse(centre + glm::vec2(-k * 0.12f, k * 0.17f), glm::vec2(k * 0.11f, k * 0.13f), qv::colors::white, 1.5f);
  c.circle(centre + glm::vec2(k * (0.12f + 0.02f * side), -k * 0.14f), k * 0.05f, qv::colors::white, 1.5f);
  c.circle(centre + glm::vec2(k * 0.14f, k * 0.2f), k * 0.025f, qv::Color(1, 1, 1, 0.85f), 1.0f);
  return c.image();
}

qv::Image hair(int colour, int size) {
  const Swatch& s = Palette::hair(colour);
  Noise n(101);
  Canvas c(size, size);
  float k = static_cast<float>(size);
  c.paint([&](glm::vec2 p) { return hairAt(s, n, p / k); });
  return c.image();
}

qv::Image skin(int tone, int size) {
  const SkinTone& t = Palette::skinTone(tone);
  Noise n(55);
  Canvas c(size, size);
  c.paint([&](glm::vec2 p) { return mix(t.base, t.shade, 0.08f * n.fractal(p / 8.0f, 2)); });
  return c.image();
}

qv::Image face(int tone, int size) {
  const SkinTone& t = Palette::skinTone(tone);
  Canvas c(size, size, t.base);
  float k = static_cast<float>(size);
  for (float side : {-1.0f, 1.0f}) {
    glm::vec2 cheek(k * (0.5f + side * 0.105f), k * 0.41f);
    c.ellipse(cheek, glm::vec2(k * 0.05f, k * 0.028f), qv::Color(glm::vec3(t.blush), 0.55f), k * 0.035f);
    // Three little slanted strokes over each cheek.
    for (int i = -1; i <= 1; ++i) {
      glm::vec2 a = cheek + glm::vec2(k * (0.014f * i - 0.006f), -k * 0.006f);
      c.line(a, a + glm::vec2(k * 0.01f, k * 0.014f), k * 0.0045f, qv::Color(glm::vec3(shade(t.blush, 0.85f)), 0.6f));
    }
  }
  // Soft shade under the jaw and at the back of the neck line.
  c.tint([=](glm::vec2 p) { return std::clamp((0.2f - p.y / k) * 2.5f, 0.0f, 0.5f); }, t.shade);
  return c.image();
}

qv::Image dress(int index, int size) {
  const Swatch& s = Palette::dress(index);
  static constexpr Pattern kinds[] = {Pattern::Dots, Pattern::Stripes, Pattern::Checks, Pattern::Hearts, Pattern::Stars};
  Pattern kind = kinds[std::clamp(index, 0, 4)];
  qv::Image base = pattern(kind, s.base, mix(s.base, s.light, 0.8f), size / 2);
  Canvas c(size, size);
  float k = static_cast<float>(size);
  c.paint([&](glm::vec2 p) {
    int x = static_cast<int>(p.x) % base.width(), y = static_cast<int>(p.y) % base.height();
    return qv::toColor(base.pixel(x, y));
  });
  // A lace hem: a white band with scallops, a trim line above it.
  c.roundedRect({-1, -1}, {k + 1, k * 0.07f}, 0, s.light);
  for (int i = 0; i < 16; ++i) c.circle({(i + 0.5f) * k / 16.0f, k * 0.07f}, k / 40.0f, s.light);
  c.line({0, k * 0.115f}, {k, k * 0.115f}, k * 0.012f, s.dark);
  // The same trim at the top edge (the neckline of the bodice).
  c.roundedRect({-1, k * 0.95f}, {k + 1, k + 1}, 0, s.light);
  return c.image();
}

}  // namespace game::paint
