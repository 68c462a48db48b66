// The memory game's pictures, painted with signed distances on a game::Canvas, and its sounds, synthesised.
// Every face is a bold dark-outlined shape on a cream card, in a colour of the Okabe-Ito set; the shapes alone
// tell the ten faces apart, so a player who cannot tell the colours apart still sees ten different cards.
#include "game/pairs/pairs_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/assets/canvas.h"
#include "game/assets/sounds.h"
#include "game/assets/synth.h"
#include "game/assets/textures.h"

namespace game::pairs_art {
namespace {

using Distance = Canvas::Distance;

constexpr qv::Color kCream{1.0f, 0.97f, 0.90f, 1};
constexpr qv::Color kInk{0.16f, 0.13f, 0.20f, 1};
constexpr qv::Color kFrame{0.86f, 0.78f, 0.66f, 1};

// The Okabe-Ito colours, and two that keep clear of them, one per face.
constexpr qv::Color kColours[kFaces] = {
    {0.90f, 0.62f, 0.00f, 1},  // orange: circle
    {0.34f, 0.71f, 0.91f, 1},  // sky blue: square
    {0.00f, 0.62f, 0.45f, 1},  // bluish green: triangle
    {0.94f, 0.89f, 0.26f, 1},  // yellow: star
    {0.84f, 0.37f, 0.00f, 1},  // vermilion: heart
    {0.00f, 0.45f, 0.70f, 1},  // blue: diamond
    {0.80f, 0.47f, 0.65f, 1},  // reddish purple: cross
    {0.22f, 0.22f, 0.28f, 1},  // near black: moon
    {0.62f, 0.62f, 0.62f, 1},  // grey: hourglass
    {0.55f, 0.36f, 0.20f, 1},  // brown: flower
};

// A regular polygon of `n` corners, one at the top, `r` from the centre to a corner.
float polygon(glm::vec2 p, glm::vec2 c, float r, int n) {
  glm::vec2 d = p - c;
  float sector = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
  float a = std::atan2(d.x, d.y);  // from straight up, where a corner is
  float local = a - (std::floor(a / sector) + 0.5f) * sector;  // from the middle of the nearest edge
  float apothem = r * std::cos(sector * 0.5f);
  return glm::length(d) * std::cos(local) - apothem;
}

float rhombus(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
  glm::vec2 q = glm::abs(p - c) / half;
  return (q.x + q.y - 1.0f) * std::min(half.x, half.y) * 0.7f;
}

Distance faceShape(int face, glm::vec2 c, float r) {
  switch (face) {
    case 0: return [=](glm::vec2 p) { return sdf::circle(p, c, r * 0.85f); };
    case 1: return [=](glm::vec2 p) { return sdf::roundedRect(p, c - glm::vec2(r * 0.78f), c + glm::vec2(r * 0.78f), r * 0.12f); };
    case 2: return [=](glm::vec2 p) { return polygon(p, c + glm::vec2(0, -r * 0.12f), r * 1.05f, 3); };
    case 3: return [=](glm::vec2 p) { return sdf::star(p, c, r * 1.0f, r * 0.45f, 5); };
    case 4: return [=](glm::vec2 p) { return sdf::heart(p, c, r * 1.9f); };
    case 5: return [=](glm::vec2 p) { return rhombus(p, c, {r * 0.75f, r * 1.05f}); };
    case 6:
      return [=](glm::vec2 p) {
        float w = r * 0.32f;
        return std::min(sdf::roundedRect(p, c - glm::vec2(w, r * 0.9f), c + glm::vec2(w, r * 0.9f), w * 0.3f),
                        sdf::roundedRect(p, c - glm::vec2(r * 0.9f, w), c + glm::vec2(r * 0.9f, w), w * 0.3f));
      };
    case 7:
      return [=](glm::vec2 p) {
        return std::max(sdf::circle(p, c, r * 0.9f), -sdf::circle(p, c + glm::vec2(r * 0.42f, r * 0.25f), r * 0.72f));
      };
    case 8:  // an hourglass: two triangles meeting at their tips
      return [=](glm::vec2 p) {
        float R = r * 0.58f;
        glm::vec2 flipped{p.x, 2.0f * c.y - p.y};
        return std::min(polygon(flipped, c - glm::vec2(0, R), R, 3), polygon(p, c - glm::vec2(0, R), R, 3));
      };
    default:
      return [=](glm::vec2 p) {
        float d = sdf::circle(p, c, r * 0.3f);
        for (int i = 0; i < 4; ++i) {
          float a = static_cast<float>(i) * std::numbers::pi_v<float> * 0.5f;
          d = std::min(d, sdf::circle(p, c + r * 0.52f * glm::vec2(std::cos(a), std::sin(a)), r * 0.4f));
        }
        return d;
      };
  }
}

// The cream card with a rounded frame, as every face lies on.
Canvas blankCard() {
  Canvas cv(kCardWidth, kCardHeight, qv::colors::clear);
  glm::vec2 size = cv.size();
  cv.roundedRect({0, 0}, size, 18, kFrame, 1.5f);
  cv.roundedRect({6, 6}, size - glm::vec2(6), 13, kCream, 1.5f);
  return cv;
}

qv::Image face(int index) {
  Canvas cv = blankCard();
  glm::vec2 c = cv.size() * 0.5f;
  float r = static_cast<float>(kCardWidth) * 0.34f;
  Distance d = faceShape(index, c, r);
  glm::vec2 lo = c - glm::vec2(r * 1.5f), hi = c + glm::vec2(r * 1.5f);
  cv.shape([&](glm::vec2 p) { return d(p) - 6.0f; }, kInk, lo, hi, 1.5f);
  cv.shape(d, kColours[index], lo, hi, 1.5f);
  // A soft highlight in the upper left of the shape, so it reads as a glossy sticker in the toon look.
  qv::Color gloss{1, 1, 1, 0.35f};
  cv.shape([&](glm::vec2 p) { return std::max(d(p) + 6.0f, sdf::circle(p, c + glm::vec2(-r * 0.35f, r * 0.4f), r * 0.45f)); },
           gloss, lo, hi, 2.0f);
  // The same small shape in two corners, as on playing cards.
  for (glm::vec2 corner : {glm::vec2(24, kCardHeight - 26), glm::vec2(kCardWidth - 24, 26)}) {
    Distance small = faceShape(index, corner, 11.0f);
    glm::vec2 slo = corner - glm::vec2(18), shi = corner + glm::vec2(18);
    cv.shape([&](glm::vec2 p) { return small(p) - 2.5f; }, kInk, slo, shi, 1.0f);
    cv.shape(small, kColours[index], slo, shi, 1.0f);
  }
  return cv.image();
}

// The back: a rose card with a lattice of small diamonds around a cream star in a ring.
qv::Image back() {
  Canvas cv(kCardWidth, kCardHeight, qv::colors::clear);
  glm::vec2 size = cv.size(), c = size * 0.5f;
  const qv::Color rose{0.90f, 0.42f, 0.55f, 1}, deep{0.72f, 0.26f, 0.42f, 1};
  cv.roundedRect({0, 0}, size, 18, kCream, 1.5f);
  cv.roundedRect({7, 7}, size - glm::vec2(7), 12, rose, 1.5f);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 9; ++x) {
      glm::vec2 at{14.0f + static_cast<float>(x) * 16.5f + (y % 2) * 8.25f, 14.0f + static_cast<float>(y) * 16.5f};
      if (at.x > size.x - 12 || at.y > size.y - 12) continue;
      cv.shape([&](glm::vec2 p) { return rhombus(p, at, {4.5f, 4.5f}); }, deep, at - glm::vec2(6), at + glm::vec2(6));
    }
  cv.circle(c, 46, kCream, 1.5f);
  cv.circle(c, 39, deep, 1.5f);
  cv.star(c, 31, 13, 5, kCream, 1.5f);
  return cv.image();
}

qv::Image scoreBox() {
  PanelStyle style;
  style.width = 300;
  style.height = 120;
  style.radius = 30;
  style.fill = kScoreBoxFill;
  style.edge = {1.0f, 0.86f, 0.30f, 1.0f};
  style.shadow = {0, 0, 0, 0.35f};
  style.edgeWidth = 5;
  return paint::panel(style);
}

// A picnic cloth in soft gingham.
qv::Image table() {
  Canvas cv(256, 256, qv::colors::clear);
  const qv::Color light{0.99f, 0.95f, 0.90f, 1}, band{0.55f, 0.78f, 0.70f, 0.55f};
  cv.fill(light);
  cv.tint([](glm::vec2 p) { return std::fmod(p.x, 64.0f) < 32.0f ? 1.0f : 0.0f; }, band);
  cv.tint([](glm::vec2 p) { return std::fmod(p.y, 64.0f) < 32.0f ? 1.0f : 0.0f; }, band);
  return cv.image();
}

// [SECTION] sounds

std::shared_ptr<qv::AudioClip> done(Synth& s, std::string_view name, float peak) {
  s.finish(peak);
  return s.clip(std::string(name));
}

Envelope pluck(double decay) { return {0.002, decay, 0.0f, 0.05}; }

std::shared_ptr<qv::AudioClip> sound(std::string_view name) {
  if (name == kTap) {
    Synth s(0.15);
    s.add(Note{Wave::Triangle, 1046, 1320, 0.0, 0.05, 0.35f, pluck(0.06)});
    s.add(NoiseBurst{0.0, 0.02, 0.1f, pluck(0.02), 4000, 1500});
    return done(s, name, 0.6f);
  }
  if (name == kMiss) {
    Synth s(0.5);
    s.add(Note{Wave::Square, 330, 300, 0.0, 0.12, 0.2f, {0.005, 0.05, 0.7f, 0.04}});
    s.add(Note{Wave::Square, 247, 220, 0.16, 0.18, 0.2f, {0.005, 0.05, 0.7f, 0.06}});
    return done(s, name, 0.55f);
  }
  if (name == kPair) {
    Synth s(0.6);
    s.add(Note{Wave::Bell, Synth::noteFrequency(79), 0, 0.0, 0.1, 0.3f, pluck(0.3)});
    s.add(Note{Wave::Bell, Synth::noteFrequency(84), 0, 0.09, 0.2, 0.3f, pluck(0.4)});
    return done(s, name, 0.7f);
  }
  if (name == kWin) {
    Synth s(1.6);
    const int notes[] = {72, 76, 79, 84, 79, 84};
    const double at[] = {0.0, 0.12, 0.24, 0.36, 0.6, 0.72};
    for (int i = 0; i < 6; ++i)
      s.add(Note{Wave::Triangle, Synth::noteFrequency(notes[i]), 0, at[i], i == 5 ? 0.6 : 0.1, 0.28f, {0.01, 0.2, 0.5f, 0.2}});
    s.add(Note{Wave::Bell, Synth::noteFrequency(96), 0, 0.72, 0.5, 0.15f, pluck(0.6)});
    return done(s, name, 0.75f);
  }
  if (name == kCoins) {
    Synth s(0.9);
    for (int i = 0; i < 5; ++i)
      s.add(Note{Wave::Bell, Synth::noteFrequency(93 + (i % 2) * 4), 0, 0.11 * i, 0.08, 0.25f, pluck(0.25)});
    return done(s, name, 0.7f);
  }
  return nullptr;
}

}  // namespace

bool paints(std::string_view name) {
  return std::find(kFaceNames.begin(), kFaceNames.end(), name) != kFaceNames.end() || name == kBack ||
         name == kScoreBox || name == kTable;
}

qv::Image paint(std::string_view name) {
  for (int i = 0; i < kFaces; ++i)
    if (kFaceNames[static_cast<size_t>(i)] == name) return face(i);
  if (name == kBack) return back();
  if (name == kScoreBox) return scoreBox();
  return table();
}

void registerPairsLibrary(qv::Engine& engine) {
  engine.service<Textures>().addPainter(std::string(kPrefix), [](std::string_view name) -> std::optional<qv::Image> {
    if (!paints(name)) return std::nullopt;
    return paint(name);
  });
  engine.service<Sounds>().addMaker(std::string(kPrefix), [](std::string_view name) { return sound(name); });
}

}  // namespace game::pairs_art
