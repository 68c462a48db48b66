// Settings of the heart emitter: small pink hearts that float up, grow a little and fade.
#include "game/assets/heart_particles.h"

#include "engine/core/engine.h"
#include "engine/render/particle_emitter.h"
#include "game/assets/palette.h"
#include "game/assets/textures.h"

namespace game {

qv::GameObject& buildHearts(qv::Scene& scene, qv::GameObject* parent) {
  qv::ParticleSettings p;
  p.duration = 1.0f;
  p.looping = true;
  p.playOnAwake = true;
  p.startLifetime = {1.0f, 1.6f};
  p.startSpeed = {0.2f, 0.45f};
  p.startSize = {0.06f, 0.11f};
  p.startColor = qv::colors::white;
  p.startColorMax = qv::Color(1.0f, 0.8f, 0.9f, 1.0f);
  p.endTint = qv::Color(1.0f, 1.0f, 1.0f, 0.0f);
  p.endSizeScale = 1.4f;
  p.gravityModifier = -0.03f;  // they drift upward
  p.maxParticles = 80;
  // In world space the hearts stay where they were born while the emitter follows the finger.
  p.space = qv::SimulationSpace::World;
  p.emissionEnabled = false;
  p.rateOverTime = 14.0f;
  p.shape = qv::EmitterShape::Sphere;
  p.shapeRadius = 0.08f;
  qv::GameObject& o = scene.create("PartCorazones", parent);
  o.transform().setLocalPosition({0.0f, 1.0f, 0.25f});
  auto& e = o.add<qv::ParticleEmitter>(p);
  e.setSharedMaterial(spriteMaterial("PartCorazones", scene.engine().service<Textures>().heart()));
  e.setSortingOrder(10);
  return o;
}

}  // namespace game
