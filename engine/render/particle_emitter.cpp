// Particle emitters: play state, emission, bursts and a simple ballistic simulation.
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

namespace {
// Simulates particles on the CPU. Each simulate() call ages and moves the living ones, then, while
// playing, emitDue() works out how many the rate and the bursts owe and spawn() creates them.
// Ageing comes first so that new particles begin at age zero, and it also runs after stop(), which
// lets the remaining ones die out. Random draws come from one generator, so their order decides
// what a given seed produces.
constexpr float kGravity = 9.81f;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

// Copies only the settings: the clone starts stopped, without particles, and draws its own seed
// when attached.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o, int copyTag)
    : Renderer(o, copyTag), settings_(o.settings_) {}

std::unique_ptr<Component> ParticleEmitter::clone() const {
  return std::unique_ptr<Component>(new ParticleEmitter(*this, 0));
}

std::shared_ptr<Material> ParticleEmitter::defaultMaterial() const {
  return Material::create("Default-Particle", ShaderKind::Transparent);
}

void ParticleEmitter::onAttached() {
  Renderer::onAttached();
  // A seed set before attaching is kept, and attaching again does not reseed.
  if (!seeded_) random_.setSeed(static_cast<uint32_t>(engine().random().range(0, 0x7fffffff)));
  seeded_ = true;
  if (settings_.playOnAwake && gameObject().activeInHierarchy()) play();
}

void ParticleEmitter::onActiveChanged(bool activeNow) {
  if (!activeNow) {
    stop(true);
    return;
  }
  if (settings_.playOnAwake) play();
}

void ParticleEmitter::play() {
  // Resuming leaves the clock and the owed fraction alone, so the cycle carries on where it
  // paused.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  pending_ = 0.0f;
}

void ParticleEmitter::stop(bool clearParticles) {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  pending_ = 0.0f;
  if (clearParticles) clear();
}

void ParticleEmitter::clear() { particles_.clear(); }

void ParticleEmitter::emit(int count) {
  count = std::clamp(count, 0, kParticleLimit);
  for (int i = 0; i < count; ++i) spawn();
}

glm::vec3 ParticleEmitter::worldPosition(const Particle& p) const {
  return settings_.space == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

float ParticleEmitter::pick(const ParticleRange& r) { return random_.range(r.min, r.max); }

void ParticleEmitter::spawn() {
  // At the cap new particles are dropped; living ones are not replaced.
  size_t cap = static_cast<size_t>(std::clamp(settings_.maxParticles, 0, kParticleLimit));
  if (particles_.size() >= cap) return;
  const ParticleSettings& s = settings_;
  float radius = std::max(0.0f, s.shapeRadius);
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (s.shape) {
    case EmitterShape::Point: break;
    case EmitterShape::Sphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere. The cube root
      // below fills the volume evenly: a draw of 0.125 lands at half the radius.
      float z = random_.range(-1.0f, 1.0f), a = random_.range(0.0f, kTau);
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      pos = dir * radius * std::cbrt(random_.value());
      break;
    }
    case EmitterShape::Cone: {
      // Particles leave the base disc tilted outward in proportion to how far from the centre they start.
      float rho = std::sqrt(random_.value()), a = random_.range(0.0f, kTau);
      float tilt = glm::radians(std::clamp(s.shapeAngle, 0.0f, 90.0f)) * rho;
      pos = {radius * rho * std::cos(a), radius * rho * std::sin(a), 0.0f};
      dir = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
      break;
    }
    case EmitterShape::Box:
      pos = {random_.range(-radius, radius), random_.range(-radius, radius), random_.range(-radius, radius)};
      break;
  }
  Particle p;
  p.velocity = dir * pick(s.startSpeed);
  p.position = pos;
  if (s.space == SimulationSpace::World) {
    p.position = transform().transformPoint(pos);
    // Velocity is rotated but not scaled, so the emitter's scale does not change the speed.
    p.velocity = transform().rotation() * p.velocity;
  }
  // The lower bound keeps age() from dividing by zero.
  p.lifetime = std::max(pick(s.startLifetime), 0.001f);
  p.startSize = p.size = std::max(pick(s.startSize), 0.0f);
  p.startColor = p.color = glm::mix(s.startColor, s.startColorMax, random_.value());
  particles_.push_back(p);
}

void ParticleEmitter::age(float dt) {
  glm::vec3 g(0.0f, -kGravity * settings_.gravityModifier, 0.0f);
  // Turns world down into the emitter's space, so local particles still fall downward when the
  // emitter is tilted.
  if (settings_.space == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
  // Expired particles go before the step, which keeps t below 1: at age 0.75 of 1, a step of 0.25
  // removes the particle.
  std::erase_if(particles_, [dt](const Particle& p) { return p.age + dt >= p.lifetime; });
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.color = p.startColor * glm::mix(colors::white, settings_.endTint, t);
    p.size = p.startSize * glm::mix(1.0f, settings_.endSizeScale, t);
  }
}

void ParticleEmitter::emitDue(float previousTime, float dt) {
  const ParticleSettings& s = settings_;
  if (!s.emissionEnabled) return;
  if (s.rateOverTime > 0.0f && std::isfinite(s.rateOverTime)) {
    // At 10 per second and a step of 0.25, 2.5 are owed: 2 are emitted and 0.5 waits, so the next
    // step emits 3. The limit keeps the conversion to int in range.
    pending_ += s.rateOverTime * dt;
    int n = static_cast<int>(std::min(pending_, static_cast<float>(kParticleLimit)));
    pending_ -= static_cast<float>(n);
    emit(n);
  }
  // A burst fires when the cycle clock passes its time: [previous, now), once per cycle.
  float d = s.duration;
  for (const ParticleBurst& b : s.bursts) {
    if (b.time < 0.0f || (d > 0.0f && b.time >= d)) continue;
    if (!s.looping || d <= 0.0f) {
      if (previousTime <= b.time && b.time < previousTime + dt) emit(b.count);
      continue;
    }
    // k counts cycles. With a duration of 5, a burst at 1 and a step from 4.75 to 6.25, k starts
    // at 1 and the burst fires at 6; k = 2 gives 11 and ends the loop. A step longer than a cycle
    // can fire it several times.
    float first = std::ceil((previousTime - b.time) / d);
    for (float k = std::max(first, 0.0f); b.time + k * d < previousTime + dt; k += 1.0f) emit(b.count);
  }
}

void ParticleEmitter::simulate(float dt) {
  // Written as !(dt > 0) so that NaN is refused as well.
  if (paused_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
  age(dt);
  if (!playing_) return;
  float previous = time_;
  // Runs before the end-of-cycle check, so a one-shot emitter still emits in the step that ends
  // it.
  emitDue(previous, dt);
  time_ += dt;
  if (!settings_.looping && time_ >= settings_.duration) playing_ = false;
  // Looping: time() stays within a cycle for readers; bursts use the unwrapped clock above.
  if (settings_.looping && settings_.duration > 0.0f && time_ >= settings_.duration)
    time_ = std::fmod(time_, settings_.duration);
}

Bounds ParticleEmitter::localBounds() const {
  if (particles_.empty()) return {};
  bool world = settings_.space == SimulationSpace::World;
  glm::mat4 toLocal = world ? transform().worldToLocal() : glm::mat4(1.0f);
  // Starting at the first particle keeps the emitter's origin out of the box when no particle is
  // near it.
  Bounds b{glm::vec3(toLocal * glm::vec4(particles_[0].position, 1.0f)), glm::vec3(0.0f)};
  for (const Particle& p : particles_) {
    glm::vec3 q(toLocal * glm::vec4(p.position, 1.0f));
    b.encapsulate(Bounds{q, glm::vec3(p.size * 0.5f)});
  }
  return b;
}

}  // namespace qv
