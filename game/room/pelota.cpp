#include "game/room/pelota.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace game {

void pelota::onTriggerEnter(qv::Collider& other) {
  qv::GameObject& o = other.gameObject();
  log(o.name());
  if (o.name() == Obj::Foot) pushAwayFrom(o.transform().position(), kTriggerPush);
}

void pelota::onCollisionEnter(const qv::Collision& c) {
  if (!c.gameObject) return;
  log(c.gameObject->name());
  if (c.gameObject->name() == Obj::Foot) pushAwayFrom(c.gameObject->transform().position(), kHitPush);
}

// Along the line from the foot through the ball; a foot at the ball's very centre gives no direction, so no push.
void pelota::pushAwayFrom(const glm::vec3& foot, float strength) {
  auto* body = gameObject().get<qv::Rigidbody>();
  glm::vec3 towardFoot = foot - transform().position();
  float length = glm::length(towardFoot);
  if (!body || !(length > 1e-6f) || !std::isfinite(length)) return;
  body->addForce(-strength * (towardFoot / length), qv::ForceMode::Impulse);
}

}  // namespace game
