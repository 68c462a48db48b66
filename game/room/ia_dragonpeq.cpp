// The dragon. Its walk is a glide toward the spot it is heading for, a fifth of the way per second.
#include "game/room/ia_dragonpeq.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace game {

// Glides the object toward a target position each frame, and a press that hits it pushes it and
// starts a flinch. A repeating CambiaPos message picks the target, update moves toward it, and
// checkClips later steps the clips back to waiting. A press and checkClips share tocado, set by
// the one and cleared by the other once waiting starts.
const qv::MessageTable& IADragonpeq::messages() const {
  static const auto table = qv::MessageTable::make<IADragonpeq>({
      {Msg::CambiaPos, &IADragonpeq::CambiaPos},
  });
  return table;
}

void IADragonpeq::start() {
  posini = posdestino = transform().position();
  anim = gameObject().get<qv::Animation>();
  invokeRepeating(Msg::CambiaPos, kFirstMove, kMoveEvery);
}

void IADragonpeq::CambiaPos() {
  qv::GameObject* second = posdragon2.get();
  if (!second) return;
  // A draw of 0 to 3 picks the second spot, any other draw home. Without a second spot the target
  // stays as it was.
  posdestino = random().range(0, 10) < 4 ? second->transform().position() : posini;
}

void IADragonpeq::update() {
  glm::vec3 p = transform().position();
  // The clamp keeps a frame longer than five seconds from overshooting the target.
  transform().setPosition(p + (posdestino - p) * std::clamp(time().deltaTime * 0.2f, 0.0f, 1.0f));
  checkClips();
  if (engine().input().pointerPressed()) tapped();
}

void IADragonpeq::checkClips() {
  float now = static_cast<float>(time().time);
  // The check runs on its own beat, not from the tap: with checks at 10.0 and 11.5, a tap at 11.2
  // flinches for 0.3 s, then runs until about 13.0.
  if (now - ttick <= kCheckSeconds) return;
  ttick = now;
  if (!tocado || !anim) return;
  if (anim->isPlaying(kHurt)) {
    anim->crossFade(kRun);
  } else {
    anim->crossFade(kWait);
    tocado = false;
  }
}

void IADragonpeq::tapped() {
  qv::Camera* cam = qv::Camera::main(engine());
  auto* physics = engine().system<qv::PhysicsSystem>();
  if (!cam || !physics) return;
  qv::Ray ray = cam->screenPointToRay(engine().input().pointerPosition());
  qv::RaycastHit hit;
  if (!physics->raycast(ray.origin, ray.direction, kRayLength, hit)) return;
  qv::GameObject* o = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
  if (!o) return;
  log(o->name());
  if (o->name() != gameObject().name()) return;
  if (auto* body = gameObject().get<qv::Rigidbody>()) body->addForce({0.0f, 5.0f, -5.0f}, qv::ForceMode::Impulse);
  tocado = true;
  if (anim) anim->crossFade(kHurt);
}

}  // namespace game
