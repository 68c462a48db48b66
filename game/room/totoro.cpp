// The toy. Put back after a fall, it is also stopped: keeping the speed of its fall would carry it through the
// floor again at once, and it would fall for ever.
#include "game/room/totoro.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"

namespace game {

void totoro::start() {
  pos = transform().position();
  rot = transform().rotation();
}

void totoro::update() {
  if (transform().position().y >= kFloor) return;
  transform().setPosition(pos);
  transform().setRotation(rot);
  if (auto* body = gameObject().get<qv::Rigidbody>()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
}

void totoro::onCollisionEnter(const qv::Collision&) {
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && golpe) src->playOneShot(golpe);
}

}  // namespace game
