/*
 * Moves three kinds of scenery each frame by speed times delta time: a platform turning back at
 * either end of its path, a bird that flies off and is destroyed, and a steadily spinning object.
 */
#include "game/jump/plataformamueve.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

void plataformamueve::start() {
  pos_ini = transform().position();
  vel = random().range(1.0f, 2.5f);
}

void plataformamueve::update() {
  qv::Transform& t = transform();
  // Signed distance from the start along the platform's own right axis, so a rotated platform also
  // turns at 3.
  float along = glm::dot(t.position() - pos_ini, t.right());
  if (!inv && along > kReach) inv = true;
  else if (inv && along < -kReach) inv = false;
  t.setPosition(t.position() + t.right() * (inv ? -vel : vel) * time().deltaTime);
}

void pajarovuela::start() { vel = random().range(2.5f, 3.5f); }

void pajarovuela::update() {
  qv::Transform& t = transform();
  t.setPosition(t.position() - t.right() * vel * time().deltaTime);
  float flap = 35.0f * std::sin(static_cast<float>(time().timeSinceLevelLoad) * 14.0f);
  if (qv::GameObject* w = AlaIzquierda.get()) w->transform().setLocalEulerAngles({0, 0, flap});
  if (qv::GameObject* w = AlaDerecha.get()) w->transform().setLocalEulerAngles({0, 0, -flap});
  // Without `leaving_` every later frame past the limit would ask for the destruction again.
  if (!leaving_ && t.position().x < kGone) {
    leaving_ = true;
    scene().destroy(gameObject(), 1.0);
  }
}

void Rotator::update() {
  transform().rotate(upVec * (time().deltaTime * rotationSpeed * direction));
}

}  // namespace game
