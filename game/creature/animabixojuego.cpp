// The display-only creature's frame: take-off, breathing, the fin flap and its restart, the blink, the eyes.
#include "game/creature/animabixojuego.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace game {

const qv::MessageTable& animabixojuego::messages() const {
  static const auto table = qv::MessageTable::make<animabixojuego>({
      {Msg::Despegar, &animabixojuego::Despegar},
      {Msg::AletaUp, &animabixojuego::AletaUp},
      {Msg::AletaDn, &animabixojuego::AletaDn},
  });
  return table;
}

namespace {

// Adding 720 before the remainder brings negative angles down to -720 into 0..360: -30 becomes 690
// and then 330.
float angleX(const qv::GameObject& o) { return std::fmod(o.transform().localEulerAngles().x + 720.0f, 360.0f); }

// Accepts a null renderer or one without materials, so callers can pass lookups on unchecked.
void colour(qv::Renderer* r, glm::vec4 c) {
  if (r && r->materialCount() > 0) r->material(0)->setColor(qv::Color(c.r, c.g, c.b, c.a));
}

}  // namespace

// Walks the hierarchy with an explicit stack and skips the creature's own root, so a root that
// shares a part's name is not returned. The result can still be null, and callers test for it.
qv::GameObject* animabixojuego::part(std::string_view name) const {
  // Its own parts first (two display creatures in one scene keep theirs), then the scene's.
  std::vector<qv::Transform*> open{&gameObject().transform()};
  while (!open.empty()) {
    qv::Transform* t = open.back();
    open.pop_back();
    if (t != &gameObject().transform() && t->gameObject().name() == name) return &t->gameObject();
    for (qv::Transform* c : t->children()) open.push_back(c);
  }
  return find(name);
}

// Records the scene's rest pose before FijaAdn changes anything. FijaAdn computes from these
// values, and the fins and eyes return to them later, so the recording has to come first.
void animabixojuego::start() {
  posicion_ = transform().position();
  escala_ = transform().localScale();
  if (qv::GameObject* o = part(Obj::OjoDer)) {
    escalaOjo_ = o->transform().localScale();
    Ojo1 = o->transform().localRotation();
    posOjoDer_ = o->transform().localPosition();
  }
  if (qv::GameObject* b = part(Obj::Boca)) escalaBoca_ = b->transform().localScale();
  if (qv::GameObject* o = part(Obj::OjoIzq)) {
    posOjoIzq_ = o->transform().localPosition();
    Ojo2 = o->transform().localRotation();
  }
  if (qv::GameObject* f = part(Obj::AletaDer)) Aleta1 = f->transform().localRotation();
  if (qv::GameObject* f = part(Obj::AletaIzq)) Aleta2 = f->transform().localRotation();
  MiAdn record;
  record.Boca = 1;  // this creature's own default mouth
  ADN.assign(1, record);
  LeeAdn(engine().store(), ADN[0], false);
  FijaAdn(0);
}

// The argument is ignored: record 0 is applied, so ADN must already be filled, as start does.
// Sizes and positions are worked out from the recorded rest values and not from the current ones,
// so calling it again gives the same creature.
void animabixojuego::FijaAdn(int) {
  const MiAdn& adn = ADN[0];
  qv::Transform& t = transform();
  t.setLocalScale(escala_);
  // Malla is declared as the base renderer, while swapping the mesh needs a MeshRenderer. The cast
  // gives null for another kind or for a null Malla, and the body's mesh and skin are then left
  // alone.
  if (auto* mr = dynamic_cast<qv::MeshRenderer*>(Malla)) {
    if (!Aspectos.empty()) mr->setSharedMesh(Aspectos[IndiceEn(adn.Forma, Aspectos.size())]);
    if (!Pieles.empty() && mr->materialCount() > 0) mr->material(0)->setMainTexture(Pieles[IndiceEn(adn.Piel, Pieles.size())]);
  }
  for (const qv::ObjectRef* lid : {&ParpadoDer, &ParpadoIzq})
    if (qv::GameObject* o = lid->get())
      if (auto* r = o->get<qv::Renderer>()) colour(r, adn.ColorPiel);
  qv::GameObject* boca = part(Obj::Boca);
  if (boca) {
    if (auto* r = boca->get<qv::Renderer>(); r && !Bocas.empty() && r->materialCount() > 0)
      r->material(0)->setMainTexture(Bocas[IndiceEn(adn.Boca, Bocas.size())]);
    // Back to the rest scale first, because the mouth's width is multiplied further down.
    boca->transform().setLocalScale(escalaBoca_);
  }
  colour(MatOjoDer, adn.ColorOjo);
  colour(MatOjoIzq, adn.ColorOjo);
  colour(MatPiel, adn.ColorPiel);
  for (std::string_view n : {Obj::AletaDer, Obj::AletaIzq, Obj::PieDer, Obj::PieIzq})
    if (qv::GameObject* o = part(n)) colour(o->get<qv::Renderer>(), adn.ColorPiel);
  // The right eye sets the size for both; without a right eye the left one gets scale 1.
  float size = 1.0f;
  if (qv::GameObject* o = part(Obj::OjoDer)) {
    // SepOjos counts thousandths of a unit: 50 moves this eye by +0.05 in x and the other by
    // -0.05.
    o->transform().setLocalPosition(posOjoDer_ + glm::vec3(adn.SepOjos / 1000.0f, 0, 0));
    // TamOjo is a percentage of the rest width: 120 on a rest scale of 0.5 gives 0.6, used on all
    // three axes.
    size = adn.TamOjo / 100.0f * escalaOjo_.x;
    o->transform().setLocalScale(glm::vec3(size));
  }
  if (qv::GameObject* o = part(Obj::OjoIzq)) {
    o->transform().setLocalPosition(posOjoIzq_ - glm::vec3(adn.SepOjos / 1000.0f, 0, 0));
    o->transform().setLocalScale(glm::vec3(size));
  }
  glm::vec3 s = t.localScale();
  s.x *= adn.Aspecto / 100.0f;
  t.setLocalScale(s);
  // The skin's offset follows the body's width: at a scale of 4 it is 4 / 200 - 0.02 = 0.
  if (Malla && Malla->materialCount() > 0) Malla->material(0)->setMainTextureOffset({0.0f, s.x / 200.0f - 0.02f});
  if (boca) {
    glm::vec3 b = boca->transform().localScale();
    b.x = adn.TamOjo / 100.0f * b.x * 1.1f;
    boca->transform().setLocalScale(b);
  }
}

void animabixojuego::update() {
  float dt = time().deltaTime;
  qv::Transform& t = transform();
  // Once the take-off has begun, this early return stops the breathing, the flap, the blink and
  // the eyes.
  if (Despega) {
    t.setPosition(t.position() + t.rotation() * glm::vec3(0.0f, 22.0f * dt, 0.0f));  // along its own up, unscaled
    return;
  }
  glm::vec3 s = t.localScale();
  // The height swings between 3.98 and 4.025 at 0.1 a second, about 0.45 seconds each way. The
  // flag flips only past a limit, so a scale that starts outside the band first drifts into it at
  // the same speed.
  if (!InvEscala) {
    s.y += 0.1f * dt;
    if (s.y > 4.025f) InvEscala = true;
  } else {
    s.y -= 0.1f * dt;
    if (s.y < 3.98f) InvEscala = false;
  }
  t.setLocalScale(s);

  qv::GameObject* der = part(Obj::AletaDer);
  qv::GameObject* izq = part(Obj::AletaIzq);
  // The fins turn in opposite directions until the right one passes 330 degrees. Then both snap to
  // rest, and InvAleta holds them there until a second divisible by ten.
  if (!InvAleta && der && izq) {
    der->transform().rotate(glm::vec3(70.0f * dt, 0, 0), qv::Space::Self);
    izq->transform().rotate(glm::vec3(-70.0f * dt, 0, 0), qv::Space::Self);
    float x = angleX(*der);
    if (x > 330.0f) {
      AletaDn();
      InvAleta = true;
    }
  }
  int seconds = time().wholeSecondsSinceLevelLoad();
  if (InvAleta && seconds % 10 == 0) InvAleta = false;

  float now = static_cast<float>(time().time);
  // TCerrado is the time the blink began, with 0 meaning none. The tiny minimum keeps a blink that
  // starts at time zero from looking like none.
  if (seconds % 5 == 0 && TCerrado == 0.0f) {
    TCerrado = std::max(now, 1e-6f);
    CierraOjos();
  }
  if (TCerrado > 0.0f) {
    if (now - TCerrado > 0.1f && ojosCerrados()) AbreOjos();
    // The mark outlives the blink because the test for a fifth second stays true for a whole
    // second of frames. A blink at 5.0 clears just after 9.0, in time for the one at 10.
    if (now - TCerrado > 4.0f) TCerrado = 0.0f;
  }

  const qv::Input& in = engine().input();
  qv::GameObject* ojoD = part(Obj::OjoDer);
  qv::GameObject* ojoI = part(Obj::OjoIzq);
  if (in.pointerHeld() && ojoD && ojoI) {
    if (qv::Camera* cam = qv::Camera::main(engine())) {
      // The finger's point halfway from the camera to the eyes: in front of the face, so the eyes turn out
      // toward the player and to the finger's side.
      glm::vec3 toEye = ojoD->transform().position() - cam->transform().position();
      // Depth is measured along the camera's forward axis, so eyes 10 units ahead give 5. The
      // minimum of 0.1 keeps the target in front of the camera.
      float depth = std::max(0.1f, 0.5f * glm::dot(toEye, cam->transform().forward()));
      glm::vec3 target = cam->screenToWorldPoint(glm::vec3(in.pointerPosition(), depth));
      ojoD->transform().lookAt(target);
      ojoI->transform().lookAt(target);
    }
  }
  if (in.pointerReleased() && ojoD && ojoI) {
    ojoD->transform().setLocalRotation(Ojo1);
    ojoI->transform().setLocalRotation(Ojo2);
  }
}

// A turn of 300 degrees ends in the same pose as one of -60. The right fin's angle stands for
// both: past 329 degrees the call does nothing.
void animabixojuego::AletaUp() {
  qv::GameObject* der = part(Obj::AletaDer);
  qv::GameObject* izq = part(Obj::AletaIzq);
  if (!der || !izq || angleX(*der) > 329.0f) return;
  der->transform().rotate(glm::vec3(300.0f, 0, 0), qv::Space::Self);
  izq->transform().rotate(glm::vec3(-300.0f, 0, 0), qv::Space::Self);
}

// Writes the recorded rotations instead of turning back, so whatever the per-frame steps added up
// to is dropped.
void animabixojuego::AletaDn() {
  if (qv::GameObject* f = part(Obj::AletaDer)) f->transform().setLocalRotation(Aleta1);
  if (qv::GameObject* f = part(Obj::AletaIzq)) f->transform().setLocalRotation(Aleta2);
}

void animabixojuego::CierraOjos() {
  if (qv::GameObject* o = ParpadoDer.get()) o->setActive(true);
  if (qv::GameObject* o = ParpadoIzq.get()) o->setActive(true);
}

void animabixojuego::AbreOjos() {
  if (qv::GameObject* o = ParpadoDer.get()) o->setActive(false);
  if (qv::GameObject* o = ParpadoIzq.get()) o->setActive(false);
}

// Judged by the right eyelid alone; without one the eyes count as open.
bool animabixojuego::ojosCerrados() const {
  qv::GameObject* o = ParpadoDer.get();
  return o && o->activeSelf();
}

}  // namespace game
