// How a zombie of the sword game gets about.
#include "game/sword/camina_zombie.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/sword/chanentrena.h"
#include "game/sword/mueve_zombie.h"

namespace game {

// The fixed step steers the body's horizontal velocity, while the frame step restarts the walk
// clip once nothing else is playing. Both look up the MueveZombie on the same object and do
// nothing without it.
void CaminaZombie::awake() {
  body_ = gameObject().get<qv::Rigidbody>();
  anim_ = gameObject().get<qv::Animation>();
}

// Back to the shuffle once a swing or a flinch has played.
void CaminaZombie::update() {
  auto* z = gameObject().get<MueveZombie>();
  if (anim_ && z && !z->isDead && !anim_->isPlaying()) anim_->play(Clips::Walk);
}

void CaminaZombie::fixedUpdate() {
  auto* z = gameObject().get<MueveZombie>();
  if (!body_ || !z || z->isDead || !z->player || body_->isKinematic()) return;
  auto* her = z->player->gameObject().get<chanentrena>();
  glm::vec3 to = z->player->position() - gameObject().transform().position();
  to.y = 0.0f;
  float dist = glm::length(to);
  glm::vec3 want(0.0f);
  // With a positive Parada, this test also keeps the division away from a zero distance.
  if (dist > Parada && !(her && her->EsFinal())) want = to / dist * Velocidad;
  glm::vec3 v = body_->velocity();
  glm::vec3 flat(v.x, 0, v.z);
  glm::vec3 dv = want - flat;
  float most = Aceleracion * time().fixedDeltaTime;
  // The change per step is capped: 4.0 over a 0.02 s step allows 0.08, so a push of speed 2 takes
  // about 25 steps to cancel.
  if (glm::length(dv) > most) dv = glm::normalize(dv) * most;
  body_->setVelocity({v.x + dv.x, v.y, v.z + dv.z});
  if (dist > 1e-3f)
    gameObject().transform().setRotation(glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
}

}  // namespace game
