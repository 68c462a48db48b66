// A memory card. The turn up blends toward a target rotation 180 times longer than a unit quaternion, which is
// what makes it quick (a card lies face up about a third of a second after the tap); the turn back blends
// toward the face-down rotation taken at start and ends when it is reached.
#include "game/pairs/ficha.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

const qv::MessageTable& ficha::messages() const {
  static const auto table = qv::MessageTable::make<ficha>({
      {Msg::Gira, &ficha::Gira},
      {Msg::Bloquea, &ficha::Bloquea},
      {Msg::Finaliza, &ficha::Finaliza},
  });
  return table;
}

glm::quat nlerpToward(const glm::quat& q, const glm::quat& target, float f) {
  glm::quat r = q + (target - q) * f;
  float len = glm::length(r);
  return len > 0.0f ? r / len : q;
}

bool sameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

void ficha::start() {
  qv::Transform& t = transform();
  t.rotate({0, 180, 180}, qv::Space::Self);
  inic = t.localRotation();
  Posini = t.position();
  sentido = Girado = Girando = Bloqueada = Final = false;
  rock_ = 0.0f;
}

void ficha::update() {
  float dt = time().deltaTime;
  if (Final) {
    flyAway(dt);
    return;
  }
  if (Girado) {
    turnUp(dt);
    if (Girando) return;  // set for as long as it lies face up
  } else if (Girando && !turnBack(dt)) {
    return;
  }
  rock(dt);
}

void ficha::flyAway(float dt) {
  qv::Transform& t = transform();
  glm::vec3 p = t.position();
  t.setPosition(p + (DestinoFinal - p) * std::clamp(VelEscape * dt, 0.0f, 1.0f));
  t.rotate({0, 0, 50.0f * dt}, qv::Space::Self);
}

void ficha::turnUp(float dt) {
  qv::Transform& t = transform();
  glm::vec3 p = t.position();
  t.setPosition(p + (Posini - p) * std::clamp(10.0f * dt, 0.0f, 1.0f));
  t.setLocalRotation(nlerpToward(t.localRotation(), Posgiro, 0.1f * dt));
}

// True once the card lies face down again.
bool ficha::turnBack(float dt) {
  qv::Transform& t = transform();
  // A card turned back before it had risen from its dip rises while it turns, so it never stays sunk.
  glm::vec3 p = t.position();
  t.setPosition(p + (Posini - p) * std::clamp(10.0f * dt, 0.0f, 1.0f));
  t.setLocalRotation(nlerpToward(t.localRotation(), inic, 8.0f * dt));
  if (!sameRotation(t.localRotation(), inic)) return false;
  t.setLocalRotation(inic);
  t.setPosition(Posini);
  Girando = false;
  rock_ = 0.0f;
  return true;
}

// The face-down rock: the x of the rotation quaternion swings 0.04 either side of the face-down one. It is kept
// as an offset composed onto `inic`, so it shows whichever way the card was laid (a card laid flat has a
// face-down quaternion whose x is 1 already, where adding to x directly would not move it).
void ficha::rock(float dt) {
  rock_ += (sentido ? -kRockSpeed : kRockSpeed) * dt;
  if (rock_ > kRock) sentido = true;
  if (rock_ < -kRock) sentido = false;
  transform().setLocalRotation(inic * glm::normalize(glm::quat(1.0f, rock_, 0.0f, 0.0f)));
}

void ficha::Gira() {
  if (Bloqueada || Final) return;
  if (Girado) {
    Girado = false;
  } else {
    Posgiro = glm::quat(0.0f, 0.0f, 180.0f, 0.0f);  // w, x, y, z: 180 about y, 180 times a unit quaternion
    glm::vec3 p = transform().position();
    transform().setPosition({p.x, kDipHeight, p.z});
    Girado = true;
  }
  Girando = true;
}

void ficha::Bloquea() {
  Bloqueada = true;
  // The pair stays on the table, dimmed, so the cards still to find stand out.
  if (qv::Transform* face = transform().find(Obj::Face))
    if (auto* r = face->gameObject().get<qv::MeshRenderer>(); r && r->sharedMaterial())
      r->sharedMaterial()->setColor(kDimmed);
}

void ficha::Finaliza() {
  qv::Random& rnd = random();
  VelEscape = rnd.range(0.5f, 3.0f);
  float x = static_cast<float>(rnd.range(-8, 8));
  float z = static_cast<float>(rnd.range(-5, 5));
  DestinoFinal = {x, 11.0f, z};
  Final = true;
}

}  // namespace game
