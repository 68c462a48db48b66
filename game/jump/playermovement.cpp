/*
 * Drives a bouncing character through its rigid body and animator. A contact plays the spring
 * animation, sets the grounded flag and calls Jump, which clears the flag, zeroes the velocity and
 * adds an upward force. Each frame, update removes sideways velocity, follows the sign of the
 * vertical speed to tell rising from falling, and moves x directly by the tilt.
 */
#include "game/jump/playermovement.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/jump/jump_rules.h"

namespace game {

void Playermovement::awake() {
  if (!anim) anim = gameObject().get<qv::Animator>();
}

qv::Rigidbody* Playermovement::body() const { return gameObject().get<qv::Rigidbody>(); }

void Playermovement::onCollisionEnter(const qv::Collision& c) {
  if (c.gameObject) log(c.gameObject->name());
  if (anim) anim->crossFade(kSalta, kFade);
  isGrounded = true;
  Jump();
}

void Playermovement::Jump() {
  if (!isGrounded) return;
  isGrounded = false;
  if (auto* src = gameObject().get<qv::AudioSource>(); src && Salta && src->isActiveAndEnabled()) src->playOneShot(Salta);
  if (qv::Rigidbody* rb = body()) {
    // Dropping the fall speed first gives each bounce the same push, from whatever height it came.
    rb->setVelocity(glm::vec3(0.0f));
    rb->addForce({0.0f, jump::kBounceForce, 0.0f}, qv::ForceMode::Force);
  }
}

float Playermovement::tilt() const {
  const qv::Input& in = engine().input();
  float t = in.acceleration().x;
  if (in.keyHeld("left") || in.keyHeld("a")) t -= 1.0f;
  if (in.keyHeld("right") || in.keyHeld("d")) t += 1.0f;
  return t;
}

void Playermovement::update() {
  if (qv::Rigidbody* rb = body()) {
    float vy = rb->velocity().y;
    rb->setVelocity({0.0f, vy, 0.0f});
    if (vy > 0.0f) Movi = 1;
    // Needs a rise first, so the falling animation starts once per bounce and not on every falling
    // frame.
    if (vy < 0.0f && Movi == 1) {
      Movi = 2;
      log("Abre aleta...");
      if (anim) anim->crossFade(kAterriza, kFade);
    }
    if (Movi == 2 && vy == 0.0f) Movi = 0;
  }
  qv::Transform& t = transform();
  glm::vec3 p = t.position();
  p.x = std::clamp(p.x + tilt() * time().deltaTime * movementSpeed, -jump::kSide, jump::kSide);
  t.setPosition(p);
  const qv::Input& in = engine().input();
  if (((in.pointerPressed() && !in.pointerOverUi()) || in.keyPressed("space")) && isGrounded) Jump();
}

}  // namespace game
