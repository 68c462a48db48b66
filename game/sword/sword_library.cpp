// The sword game's painters and sound makers, registered by prefix.
#include "game/sword/sword_library.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "game/assets/canvas.h"
#include "game/assets/sounds.h"
#include "game/assets/synth.h"
#include "game/assets/textures.h"

namespace game {
namespace {

// [SECTION] textures

qv::Image barra() {
  Canvas c(128, 16);
  c.paint([](glm::vec2 p) {
    float t = p.x / 128.0f;
    // A highlight along the bar: 0.15 at y = 5, fading to nothing 4 pixels above and below.
    float shine = 0.15f * std::max(0.0f, 1.0f - std::abs(p.y - 5.0f) / 4.0f);
    // Only red needs the cap: 0.98 + 0.15 would be 1.13, while green peaks at 0.60 and blue at
    // 0.77.
    return qv::Color{std::min(1.0f, 0.98f + shine), 0.45f - 0.25f * t + shine, 0.62f - 0.35f * t + shine, 1.0f};
  });
  return c.image();
}

// A few hundred stars scattered by a fixed hash, over a gradient from deep blue at the top to violet near the
// horizon.
qv::Image cielo() {
  Canvas c(256, 256);
  c.verticalGradient({0.24f, 0.16f, 0.38f, 1}, {0.05f, 0.06f, 0.18f, 1});
  uint32_t h = 12345u;
  auto next = [&h] {
    // Unsigned arithmetic wraps, and the seed is fixed, so each painting gives the same sky.
    h = h * 1664525u + 1013904223u;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 160; ++i) {
    // Braces evaluate left to right, so x takes the first draw and y the second; reordering the
    // draws would move the stars.
    glm::vec2 at{next() * 256.0f, next() * 256.0f};
    float r = 0.5f + next() * 1.1f;
    // Stars fade towards the horizon: alpha is 0.5 at y = 0, 0.75 at 128 and nearly 1 at the top.
    float a = 0.5f + 0.5f * (at.y / 256.0f);
    c.circle(at, r, {1.0f, 0.97f, 0.85f, a}, 0.8f);
  }
  return c.image();
}

qv::Image luna() {
  Canvas c(128, 128);
  // The halo goes down first so that the opaque disc covers its middle; the three darker spots
  // come last, on top of the disc.
  c.circle({64, 64}, 62, {1.0f, 0.96f, 0.80f, 0.18f}, 20.0f);
  c.circle({64, 64}, 40, {1.0f, 0.97f, 0.84f, 1.0f}, 1.5f);
  c.circle({52, 72}, 7, {0.92f, 0.88f, 0.72f, 1.0f}, 1.5f);
  c.circle({76, 56}, 5, {0.92f, 0.88f, 0.72f, 1.0f}, 1.5f);
  c.circle({70, 80}, 4, {0.93f, 0.89f, 0.74f, 1.0f}, 1.5f);
  return c.image();
}

qv::Image palanca() {
  Canvas c(128, 128);
  c.circle({64, 64}, 62, {1.0f, 1.0f, 1.0f, 0.35f}, 2.0f);
  // Smaller than the white disc below it by 6 pixels, which leaves a pale rim.
  c.circle({64, 64}, 56, {0.30f, 0.22f, 0.45f, 0.35f}, 2.0f);
  for (int k = 0; k < 4; ++k) {
    // Quarter turns put the four dots at (108, 64), (64, 108), (20, 64) and (64, 20).
    float a = static_cast<float>(k) * 1.5707964f;
    glm::vec2 at{64 + 44 * std::cos(a), 64 + 44 * std::sin(a)};
    c.circle(at, 5, {1, 1, 1, 0.7f}, 1.5f);
  }
  return c.image();
}

qv::Image pomo() {
  Canvas c(64, 64);
  c.circle({32, 32}, 30, {1.0f, 1.0f, 1.0f, 0.9f}, 1.5f);
  c.circle({32, 32}, 24, {0.86f, 0.80f, 1.0f, 0.9f}, 1.5f);
  c.circle({26, 38}, 7, {1.0f, 1.0f, 1.0f, 0.8f}, 3.0f);
  return c.image();
}

// Names are compared whole, so an unknown one under the prefix gives nullopt.
std::optional<qv::Image> paintArt(std::string_view name) {
  if (name == SwordArt::kBarra) return barra();
  if (name == SwordArt::kCielo) return cielo();
  if (name == SwordArt::kLuna) return luna();
  if (name == SwordArt::kPalanca) return palanca();
  if (name == SwordArt::kPomo) return pomo();
  return std::nullopt;
}

// [SECTION] sounds

Envelope pluck(double decay) { return {0.002, decay, 0.0f, 0.05}; }

std::shared_ptr<qv::AudioClip> done(Synth& s, std::string_view name, float peak = 0.8f) {
  s.finish(peak);
  return s.clip(std::string(name));
}

std::shared_ptr<qv::AudioClip> makeSound(std::string_view name) {
  if (name == SwordSounds::kCogeEspada) {
    Synth s(0.7);
    const int notes[] = {79, 83, 86, 91};
    // The notes start 0.07 s apart and last 0.2 s, so they overlap; the last one starts at 0.21 s.
    for (int i = 0; i < 4; ++i)
      s.add(Note{Wave::Bell, Synth::noteFrequency(notes[i]), 0, 0.07 * i, 0.2, 0.28f, pluck(0.3)});
    return done(s, name, 0.7f);
  }
  if (name == SwordSounds::kQueja) {
    Synth s(0.3);
    s.add(Note{Wave::Triangle, 880, 560, 0.0, 0.2, 0.4f, {0.005, 0.05, 0.8f, 0.05}, 18, 0.03});
    return done(s, name, 0.6f);
  }
  if (name == SwordSounds::kGolpe) {
    Synth s(0.3);
    s.add(Note{Wave::Sine, 220, 180, 0.0, 0.1, 0.8f, pluck(0.08)});
    s.add(NoiseBurst{0.0, 0.04, 0.4f, pluck(0.03), 1800, 400});
    return done(s, name, 0.7f);
  }
  if (name == SwordSounds::kAtaque) {
    Synth s(0.35);
    s.add(Note{Wave::Sine, 180, 420, 0.0, 0.25, 0.6f, {0.003, 0.1, 0.5f, 0.06}, 22, 0.08});
    return done(s, name, 0.7f);
  }
  if (name == SwordSounds::kMuere) {
    Synth s(1.0);
    s.add(Note{Wave::Sine, 1200, 300, 0.0, 0.8, 0.4f, {0.01, 0.2, 0.8f, 0.15}, 7, 0.02});
    return done(s, name, 0.6f);
  }
  if (name == SwordSounds::kSwing) {
    Synth s(0.25);
    s.add(NoiseBurst{0.0, 0.18, 0.5f, {0.03, 0.1, 0.3f, 0.05}, 600, 4000});
    return done(s, name, 0.5f);
  }
  if (name == SwordSounds::kMusica) {
    // Eight bars of a tip-toeing minor march: plucked bass on the beat, a wobbly melody over it.
    constexpr double kBeat = 0.3;
    // Eight bars of four beats at 0.3 s make 9.6 s.
    Synth s(kBeat * 32);
    const int bass[] = {45, 52, 45, 52, 41, 48, 40, 47};
    const int tune[] = {69, 72, 71, 69, 68, 69, 71, 64, 65, 69, 68, 65, 64, 68, 71, 76};
    // Even beats play the listed note and odd ones the octave above: bar 0 goes 45, 57, 45, 57.
    for (int bar = 0; bar < 8; ++bar)
      for (int k = 0; k < 4; ++k)
        s.add(Note{Wave::Triangle, Synth::noteFrequency(bass[bar] - (k % 2 ? 0 : 12) + 12), 0, (bar * 4 + k) * kBeat,
                   0.12, 0.3f, pluck(0.15)});
    // One melody note every two beats, held for one and a half: the last starts at 9.0 s and is
    // held until 9.45 s, inside the loop.
    for (int i = 0; i < 16; ++i)
      s.add(Note{Wave::Square, Synth::noteFrequency(tune[i]), 0, i * 2 * kBeat, kBeat * 1.5, 0.08f,
                 {0.01, 0.1, 0.6f, 0.1}, 5.5, 0.012});
    s.wrapTail(0.3);
    s.finish(0.6f);
    return s.clip(std::string(name));
  }
  return nullptr;
}

}  // namespace

// A new picture or sound needs a name under the prefix and a branch in paintArt() or makeSound();
// the registration stays as it is.
void registerSwordLibrary(qv::Engine& engine) {
  engine.service<Textures>().addPainter(std::string(kSwordPrefix), paintArt);
  engine.service<Sounds>().addMaker(std::string(kSwordPrefix), makeSound);
}

}  // namespace game
