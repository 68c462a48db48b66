// The dance floor's art. Pictures are painted from signed distances on a Canvas; sounds come from the synth.
// Both are deterministic, so two runs make the same files.
#include "game/musical/musical_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "game/assets/canvas.h"
#include "game/assets/sounds.h"
#include "game/assets/synth.h"
#include "game/assets/textures.h"

namespace game::musical_art {
namespace {

constexpr int kBadge = 128;

// [SECTION] pictures

// A glossy round badge in `colour` with a darker rim and a soft shadow; the sign is drawn over it after.
Canvas badge(qv::Color colour) {
  Canvas c(kBadge, kBadge);
  glm::vec2 mid(kBadge * 0.5f);
  c.circle(mid + glm::vec2(0, -4), 58, {0.25f, 0.10f, 0.25f, 0.35f}, 4.0f);
  c.circle(mid, 58, colour * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f), 1.5f);
  c.circle(mid, 52, colour, 1.5f);
  c.ellipse(mid + glm::vec2(0, 26), {32, 14}, {1, 1, 1, 0.35f}, 6.0f);
  return c;
}

qv::Image nota() {
  Canvas c = badge({0.36f, 0.62f, 0.96f, 1});  // sky blue: a pair of quavers
  const qv::Color w = qv::colors::white;
  c.ellipse({44, 42}, {15, 11}, w, 1.5f);
  c.ellipse({84, 50}, {15, 11}, w, 1.5f);
  c.line({57, 44}, {57, 92}, 7, w);
  c.line({97, 52}, {97, 100}, 7, w);
  c.line({55, 92}, {99, 100}, 12, w);
  return c.image();
}

qv::Image estrella() {
  Canvas c = badge({0.98f, 0.70f, 0.18f, 1});  // amber: a five-pointed star
  c.star({64, 62}, 40, 17, 5, qv::colors::white, 1.5f);
  return c.image();
}

qv::Image corazon() {
  Canvas c = badge({0.93f, 0.33f, 0.55f, 1});  // raspberry: a heart
  c.heart({64, 60}, 62, qv::colors::white, 1.5f);
  return c.image();
}

qv::Image gema() {
  Canvas c = badge({0.30f, 0.72f, 0.58f, 1});  // teal: a four-pointed sparkle
  c.star({64, 64}, 42, 11, 4, qv::colors::white, 1.5f);
  return c.image();
}

qv::Image anillo() {
  Canvas c(kBadge, kBadge);
  glm::vec2 mid(kBadge * 0.5f);
  c.shape([mid](glm::vec2 p) { return std::abs(glm::length(p - mid) - 58.0f) - 5.0f; }, qv::colors::white, {0, 0},
          {kBadge, kBadge}, 1.5f);
  return c.image();
}

// Four by four tiles in pastel colours, each glowing from its middle, with dark grout between them.
qv::Image suelo() {
  constexpr int kSize = 256, kTile = kSize / 4;
  const qv::Color tiles[] = {{0.98f, 0.55f, 0.75f, 1}, {0.55f, 0.72f, 1.0f, 1}, {1.0f, 0.86f, 0.45f, 1},
                             {0.62f, 0.90f, 0.78f, 1}, {0.78f, 0.62f, 1.0f, 1}};
  Canvas c(kSize, kSize);
  c.paint([&](glm::vec2 p) {
    int tx = static_cast<int>(p.x) / kTile, ty = static_cast<int>(p.y) / kTile;
    glm::vec2 local = glm::mod(p, glm::vec2(kTile)) - glm::vec2(kTile * 0.5f);
    float edge = std::max(std::abs(local.x), std::abs(local.y)) / (kTile * 0.5f);
    if (edge > 0.92f) return qv::Color{0.16f, 0.10f, 0.26f, 1};
    qv::Color base = tiles[(tx * 3 + ty * 2) % 5];
    float glow = 1.0f - 0.35f * edge * edge;
    return qv::Color{base.r * glow, base.g * glow, base.b * glow, 1};
  });
  return c.image();
}

// Vertical folds of deep red velvet: light on each fold's crest, dark in its valley.
qv::Image telon() {
  constexpr int kW = 256, kH = 64;
  Canvas c(kW, kH);
  c.paint([](glm::vec2 p) {
    float fold = 0.5f + 0.5f * std::sin(p.x / kW * 6.2831853f * 8.0f);
    float light = 0.55f + 0.45f * fold;
    return qv::Color{0.62f * light, 0.10f * light, 0.22f * light, 1};
  });
  return c.image();
}

// [SECTION] sounds

std::shared_ptr<qv::AudioClip> acierto() {
  Synth s(0.3);
  s.add(Note{Wave::Bell, Synth::noteFrequency(84), 0, 0.0, 0.08, 0.35f, {0.002, 0.12, 0.0f, 0.05}});
  s.add(Note{Wave::Bell, Synth::noteFrequency(91), 0, 0.05, 0.12, 0.3f, {0.002, 0.18, 0.0f, 0.05}});
  s.finish(0.75f);
  return s.clip(std::string(kAcierto));
}

std::shared_ptr<qv::AudioClip> fallo() {
  Synth s(0.45);
  s.add(Note{Wave::Triangle, 330, 165, 0.0, 0.3, 0.35f, {0.01, 0.1, 0.7f, 0.1}});
  s.add(NoiseBurst{0.0, 0.12, 0.08f, {0.005, 0.08, 0.0f, 0.04}, 900, 300});
  s.finish(0.6f);
  return s.clip(std::string(kFallo));
}

std::shared_ptr<qv::AudioClip> monedas() {
  Synth s(1.4);
  const int notes[] = {76, 79, 84, 88, 91, 96};
  for (int i = 0; i < 6; ++i)
    s.add(Note{Wave::Bell, Synth::noteFrequency(notes[i]), 0, 0.07 * i, 0.15, 0.28f, {0.002, 0.35, 0.0f, 0.2}});
  s.add(Note{Wave::Triangle, Synth::noteFrequency(72), 0, 0.42, 0.6, 0.2f, {0.01, 0.4, 0.3f, 0.3}});
  s.finish(0.75f);
  return s.clip(std::string(kMonedas));
}

// Four bars of a bright dance beat at 120 beats a minute: a kick on every beat, a clap on two and four, a hat on
// every off-beat, an octave bass in eighths and chord stabs over C, A minor, F and G, and a bell hook on top.
std::shared_ptr<qv::AudioClip> musica() {
  constexpr double kBeat = 0.5;
  constexpr int kBars = 4;
  Synth s(kBeat * 4 * kBars, Synth::kSampleRate, 7);
  const int roots[kBars] = {48, 45, 41, 43};
  const int thirds[kBars] = {4, 3, 4, 4};
  const int hook[16] = {76, 0, 79, 76, 0, 74, 72, 0, 72, 0, 74, 76, 0, 79, 0, 74};
  for (int bar = 0; bar < kBars; ++bar) {
    double t0 = bar * 4 * kBeat;
    for (int b = 0; b < 4; ++b) {
      double t = t0 + b * kBeat;
      s.add(Note{Wave::Sine, 150, 45, t, 0.12, 0.75f, {0.001, 0.12, 0.0f, 0.03}});  // kick
      s.add(NoiseBurst{t + kBeat * 0.5, 0.04, 0.06f, {0.001, 0.035, 0.0f, 0.01}, 9000, 7000});  // hat
      if (b % 2 == 1) s.add(NoiseBurst{t, 0.15, 0.22f, {0.001, 0.12, 0.0f, 0.03}, 3500, 1200});  // clap
    }
    for (int e = 0; e < 8; ++e) {
      int note = roots[bar] - 12 + (e % 2 == 1 ? 12 : 0);
      s.add(Note{Wave::Saw, Synth::noteFrequency(note), 0, t0 + e * kBeat * 0.5, kBeat * 0.4, 0.12f,
                 {0.003, 0.1, 0.5f, 0.04}});
    }
    for (int k : {1, 3}) {  // off-beat chord stabs
      double t = t0 + k * kBeat + kBeat * 0.5;
      for (int iv : {0, thirds[bar], 7})
        s.add(Note{Wave::Square, Synth::noteFrequency(roots[bar] + 12 + iv), 0, t, kBeat * 0.3, 0.045f,
                   {0.003, 0.1, 0.3f, 0.05}});
    }
    for (int q = 0; q < 4; ++q) {
      int note = hook[(bar % 2) * 8 + q * 2];
      if (bar == kBars - 1 && q == 3) note = 79;
      if (note > 0)
        s.add(Note{Wave::Bell, Synth::noteFrequency(note), 0, t0 + q * kBeat, kBeat * 0.8, 0.14f, {0.002, 0.3, 0.2f, 0.15}});
    }
  }
  s.wrapTail(0.5);
  s.finish(0.8f, false);
  return s.clip(std::string(kMusica));
}

}  // namespace

std::optional<qv::Image> paint(std::string_view name) {
  if (name == kNota) return nota();
  if (name == kEstrella) return estrella();
  if (name == kCorazon) return corazon();
  if (name == kGema) return gema();
  if (name == kAnillo) return anillo();
  if (name == kSuelo) return suelo();
  if (name == kTelon) return telon();
  return std::nullopt;
}

void registerLibrary(qv::Engine& engine) {
  engine.service<Textures>().addPainter(std::string(kPrefix), paint);
  engine.service<Sounds>().addMaker(std::string(kPrefix), [](std::string_view name) -> std::shared_ptr<qv::AudioClip> {
    if (name == kAcierto) return acierto();
    if (name == kFallo) return fallo();
    if (name == kMonedas) return monedas();
    if (name == kMusica) return musica();
    return nullptr;
  });
}

}  // namespace game::musical_art
