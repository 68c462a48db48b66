// A particle emitter and its headless simulation, stepped by the render system with the frame's scaled time.
// The desktop renderer draws the particles as camera-facing quads with the emitter's material.
//
// Play state: play() starts a cycle of `duration` seconds (repeated when looping); stop() ends emission and
// lets the living particles die out (or clears them). Emission can be switched off and on while playing,
// which is how the game shows hearts only while the heroine is happy. Deactivating the object clears it.
// Randomness comes from the emitter's own generator, seeded once from the engine's random source when the
// emitter is attached (so a fixed engine seed gives the same particles), or by setRandomSeed().
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace qv {

struct Particle {
  glm::vec3 position{0.0f};  // in the emitter's space, or the world's (see ParticleSettings::space)
  glm::vec3 velocity{0.0f};
  Color startColor = colors::white;
  Color color = colors::white;  // as drawn now
  float startSize = 1.0f;
  float size = 1.0f;            // as drawn now
  float age = 0.0f;
  float lifetime = 1.0f;
};

// A value picked uniformly from [min, max] for each particle.
struct ParticleRange {
  float min = 1.0f, max = 1.0f;
};

enum class EmitterShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct ParticleSettings {
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  ParticleRange startLifetime{5.0f, 5.0f};
  ParticleRange startSpeed{5.0f, 5.0f};
  ParticleRange startSize{1.0f, 1.0f};
  Color startColor = colors::white;
  Color startColorMax = colors::white;   // each particle picks a colour between the two
  Color endTint = colors::white;         // colour multiplier reached at the end of a particle's life
  float endSizeScale = 1.0f;             // size multiplier reached at the end of a particle's life
  float gravityModifier = 0.0f;          // times 9.81 m/s² downward
  int maxParticles = 1000;
  SimulationSpace space = SimulationSpace::Local;
  // Emission
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;            // particles per second
  std::vector<ParticleBurst> bursts;
  // Shape: where particles start and which way they go (the emitter's +z for a cone, outward for a sphere)
  EmitterShape shape = EmitterShape::Cone;
  float shapeAngle = 25.0f;              // cone half angle in degrees
  float shapeRadius = 1.0f;              // cone base or sphere radius; half size of a box
};

class ParticleEmitter : public Renderer {
 public:
  static constexpr int kParticleLimit = 100000;

  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)) {}
  std::unique_ptr<Component> clone() const override;
  RendererKind kind() const override { return RendererKind::Particles; }

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  bool emissionEnabled() const { return settings_.emissionEnabled; }
  void setEmission(bool on) { settings_.emissionEnabled = on; }

  void play();
  void stop(bool clearParticles = false);
  void pause() { paused_ = true; }
  void clear();
  // Spawns `count` particles now, playing or not (a burst from code).
  void emit(int count);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return isPlaying() && settings_.emissionEnabled; }
  // Playing, or particles still alive.
  bool isAlive() const { return isPlaying() || !particles_.empty(); }
  float time() const { return time_; }

  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }
  // A particle's position in the world whatever the simulation space.
  glm::vec3 worldPosition(const Particle& p) const;

  void setRandomSeed(uint32_t seed) {
    random_.setSeed(seed);
    seeded_ = true;
  }
  uint32_t randomSeed() const { return random_.seed(); }

  // Advances particles by dt seconds and emits what is due. Called by the render system each frame.
  void simulate(float dt);

  Bounds localBounds() const override;

 protected:
  ParticleEmitter(const ParticleEmitter& other, int copyTag);
  void onAttached() override;
  void onActiveChanged(bool activeNow) override;
  std::shared_ptr<Material> defaultMaterial() const override;

 private:
  void spawn();
  void emitDue(float previousTime, float dt);
  void age(float dt);
  float pick(const ParticleRange& r);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float pending_ = 0.0f;  // fraction of a particle owed by the emission rate
};

}  // namespace qv
