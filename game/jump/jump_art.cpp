/*
 * Makes the jump game's sounds and its cloud and star meshes in code. Each sound is layered into a
 * Synth, finished, and taken as a clip under its library name; registerJumpLibrary hands the sound
 * library one maker that picks among them. The mesh functions need no engine and are called
 * directly.
 */
#include "game/jump/jump_art.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/primitives.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/sounds.h"
#include "game/assets/synth.h"

namespace game {

namespace {

std::shared_ptr<qv::AudioClip> boing() {
  Synth s(0.35);
  s.add(Note{Wave::Sine, 220, 660, 0.0, 0.22, 0.6f, {0.004, 0.2, 0.2f, 0.08}, 18.0, 0.04});
  s.add(Note{Wave::Triangle, 440, 990, 0.0, 0.12, 0.15f, {0.002, 0.1, 0.0f, 0.05}});
  s.finish(0.7f);
  return s.clip(std::string(kJumpBoing));
}

std::shared_ptr<qv::AudioClip> whistleDown() {
  Synth s(1.2);
  s.add(Note{Wave::Sine, 1400, 180, 0.0, 1.0, 0.5f, {0.01, 0.3, 0.8f, 0.15}, 6.0, 0.02});
  s.add(NoiseBurst{0.95, 0.25, 0.25f, {0.002, 0.2, 0.0f, 0.05}, 700, 150});
  s.finish(0.75f);
  return s.clip(std::string(kJumpFall));
}

std::shared_ptr<qv::AudioClip> go() {
  Synth s(0.5);
  s.add(Note{Wave::Bell, Synth::noteFrequency(79), 0, 0.0, 0.15, 0.4f, {0.002, 0.15, 0.3f, 0.1}});
  s.add(Note{Wave::Bell, Synth::noteFrequency(84), 0, 0.14, 0.25, 0.4f, {0.002, 0.2, 0.3f, 0.15}});
  s.finish(0.7f);
  return s.clip(std::string(kJumpStart));
}

}  // namespace

void registerJumpLibrary(qv::Engine& engine) {
  engine.service<Sounds>().addMaker(std::string(kJumpPrefix), [](std::string_view name) -> std::shared_ptr<qv::AudioClip> {
    if (name == kJumpBoing) return boing();
    if (name == kJumpFall) return whistleDown();
    if (name == kJumpStart) return go();
    // A name with the prefix but no sound of its own gives null.
    return nullptr;
  });
}

namespace jump_art {

std::shared_ptr<qv::Mesh> cloudPuff(int puffs, unsigned seed) {
  // The generator is seeded by the caller, so equal arguments repeat the same shape within one
  // build.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
  MeshBuilder b;
  auto ball = qv::primitives::sphere(0.5f, 18, 12);
  // Fewer than two balls asked for still gives two.
  puffs = std::max(2, puffs);
  // Balls along x, the middle ones taller, each a little off the line, all within the unit box.
  for (int i = 0; i < puffs; ++i) {
    // The centre of ball i's share of the row: four balls sit at 0.125, 0.375, 0.625 and 0.875.
    float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(puffs);  // 0..1 along
    float bulge = std::sin(u * std::numbers::pi_v<float>);
    float w = 1.6f / static_cast<float>(puffs) + 0.15f;
    float h = 0.55f + 0.45f * bulge;
    // Half the height is added to the box floor, so balls of different heights all rest near -0.5,
    // apart from the small jitter.
    glm::vec3 at{u - 0.5f, -0.5f + h * 0.5f + 0.03f * jitter(gen), 0.06f * jitter(gen)};
    // Narrows the balls nearest the ends: with four, the outer ones go from 0.55 to 0.43 and the
    // inner ones stay at 0.55.
    w = std::min(w, 2.0f * std::min(u, 1.0f - u) + 0.18f);
    b.add(*ball, place(at, glm::vec3(0.0f), {w, h, 0.8f + 0.15f * bulge}));
  }
  // A flat soft base so the underside reads as one cloud.
  b.add(*ball, place({0.0f, -0.3f, 0.0f}, glm::vec3(0.0f), {0.98f, 0.4f, 0.85f}));
  return b.build("jump_nube" + std::to_string(seed));
}

std::shared_ptr<qv::Mesh> star() {
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and turns 36 degrees a point; even points are tips at radius 0.5, odd ones
    // the notches at 0.21.
    float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
    float r = i % 2 == 0 ? 0.5f : 0.21f;
    outline.push_back({r * std::cos(a), r * std::sin(a)});
  }
  auto flat = qv::primitives::extrude(outline, 0.12f);
  MeshBuilder b;
  b.add(*flat, place(glm::vec3(0.0f), {90.0f, 0.0f, 0.0f}));  // from the xy plane down into xz
  return b.build("jump_estrella", false);
}

}  // namespace jump_art
}  // namespace game
