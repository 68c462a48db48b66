// The heroine's character controller in the sword game.
#include "game/sword/mueve_heroina.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/sword/chanentrena.h"
#include "game/sword/joystick.h"

namespace game {

namespace {

// Keys that walk her, as (key, x, y) on the stick's square: x right, y away from the camera. A game controller's
// d-pad arrives as the arrows, its stick as Input::stick().
struct KeyAxis {
  std::string_view key;
  float x, y;
};
constexpr KeyAxis kWalkKeys[] = {
    {"w", 0, 1}, {"up", 0, 1},      {"s", 0, -1},   {"down", 0, -1},    {"a", -1, 0},       {"left", -1, 0},
    {"d", 1, 0}, {"right", 1, 0},
};
constexpr std::string_view kJumpKeys[] = {"space"};  // a controller's A too
constexpr std::string_view kAttackKeys[] = {"j", "return", "pad x", "pad b"};

}  // namespace

void MueveHeroina::awake() {
  body_ = gameObject().get<qv::Rigidbody>();
  anim_ = gameObject().get<qv::Animator>();
  // Frozen until the start: nothing moves or falls before the player says go.
  if (body_) body_->setKinematic(true);
}

void MueveHeroina::Despierta() {
  despierto_ = true;
  if (body_) body_->setKinematic(false);
}

glm::vec3 MueveHeroina::direccion() const {
  glm::vec2 stick(0.0f);
  const qv::Input& in = engine().input();
  for (const KeyAxis& k : kWalkKeys)
    if (in.keyHeld(k.key)) stick += glm::vec2(k.x, k.y);
  stick += in.stick();
  if (Joystick* p = Palanca.get()) stick += p->valor();
  float len = glm::length(stick);
  if (len < 0.05f) return glm::vec3(0.0f);
  if (len > 1.0f) stick /= len;
  glm::vec3 right(1, 0, 0), ahead(0, 0, 1);
  if (qv::GameObject* cam = Camara.get()) {
    right = cam->transform().right();
    ahead = cam->transform().forward();
  }
  right.y = ahead.y = 0.0f;
  if (glm::length(right) < 1e-4f || glm::length(ahead) < 1e-4f) return glm::vec3(0.0f);
  return glm::normalize(right) * stick.x + glm::normalize(ahead) * stick.y;
}

bool MueveHeroina::enSuelo() const {
  auto* physics = engine().system<qv::PhysicsSystem>();
  if (!physics || !body_) return false;
  glm::vec3 from = gameObject().transform().position() + glm::vec3(0, 0.15f, 0);
  for (const qv::RaycastHit& h : physics->raycastAll(from, {0, -1, 0}, 0.3f, qv::PhysicsSystem::kAllLayers, false))
    if (h.rigidbody != body_) return true;
  return false;
}

bool MueveHeroina::Salta() {
  if (!despierto_ || !body_ || !enSuelo()) return false;
  glm::vec3 v = body_->velocity();
  v.y = Impulso;
  body_->setVelocity(v);
  return true;
}

void MueveHeroina::update() {
  auto* her = gameObject().get<chanentrena>();
  wish_ = glm::vec3(0.0f);
  if (!despierto_ || (her && her->EsFinal())) return;
  const qv::Input& in = engine().input();
  if (her) {
    for (std::string_view k : kJumpKeys)
      if (in.keyPressed(k)) her->Salta();
    for (std::string_view k : kAttackKeys)
      if (in.keyPressed(k)) her->Ataca1();
  }
  wish_ = direccion();
  // Walking and standing: only from an idle and the walk, so a swing, a jump or a hurt plays out first. Any
  // other looping state she settles in (another game's idle) counts as standing, and leads to the breathing idle.
  if (anim_ && !anim_->isInTransition(0)) {
    const std::string& now = anim_->currentState(0);
    bool moving = glm::length(wish_) > 0.1f;
    bool idle = now == States::Idle || (now != States::Walk && anim_->currentStateInfo(0).loop);
    if (moving && idle) anim_->crossFadeInFixedTime(States::Walk, 0.15f);
    else if (!moving && (now == States::Walk || (idle && now != States::Idle))) anim_->crossFadeInFixedTime(States::Idle, 0.2f);
  }
}

void MueveHeroina::fixedUpdate() {
  if (!despierto_ || !body_) return;
  auto* her = gameObject().get<chanentrena>();
  glm::vec3 want = (her && her->EsFinal()) ? glm::vec3(0.0f) : wish_ * Velocidad;
  glm::vec3 v = body_->velocity();
  body_->setVelocity({want.x, v.y, want.z});
  // She turns towards where she walks, at most Giro degrees a second.
  if (glm::length(want) > 0.05f) {
    qv::Transform& t = gameObject().transform();
    float target = glm::degrees(std::atan2(want.x, want.z));
    float current = t.eulerAngles().y;
    float diff = std::remainder(target - current, 360.0f);
    float turn = std::clamp(diff, -Giro * time().fixedDeltaTime, Giro * time().fixedDeltaTime);
    t.setRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0, 1, 0)));
  }
  // The graveyard's fence: she is held inside a circle round the middle.
  glm::vec3 p = gameObject().transform().position();
  glm::vec2 flat(p.x, p.z);
  if (glm::length(flat) > Limite) {
    flat = glm::normalize(flat) * Limite;
    gameObject().transform().setPosition({flat.x, p.y, flat.y});
  }
}

}  // namespace game
