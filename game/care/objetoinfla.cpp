// A food on the tray. The stock shown is refreshed from the store every other second once the kitchen has been
// open five seconds (so purchases made with the buttons appear); feeding always counts from the stored stock,
// so a unit bought a moment before is never lost.
#include "game/care/objetoinfla.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/care/bandejacocina.h"
#include "game/care/interfacecocina.h"
#include "game/room/face_update.h"

namespace game {

// Drives one food through rest, throw and return, with `Mueve` as the state: 0 on the tray, 1
// flying to the mouth, 2 passing on until it is put back. Each update() first refreshes the stock,
// then handles pulse and taps while the food rests near the centre, and finally advances the
// flight. A tap accepted by Detecta() informs the kitchen controller, starts the flight and takes
// one unit from the store. The object's name ties it together: it is the store key, the text sent
// to the controller and the test for which food was hit.
void objetoinfla::start() {
  Origen = transform().localScale();
  Posini = transform().localPosition();
  Mueve = 0;
  Nombre = gameObject().name();
  qv::Store& store = engine().store();
  if (store.has(Nombre)) {
    Stock = std::max(0, store.getInt(Nombre));
  } else {
    Stock = 1;
    store.setInt(Nombre, 1);
  }
  show();
}

void objetoinfla::update() {
  refresh();
  const qv::Input& in = engine().input();
  // World x, so dragging the tray is what brings a food into the central band where it can be
  // tapped.
  float x = transform().position().x;
  // A food in flight has left the tray: it neither pulses nor takes taps until it is back.
  if (Mueve == 0 && x > -kCentre && x < kCentre) {
    if (Stock > 0) Infla();
    if (in.pointerPressed() && !in.pointerOverUi()) {
      auto* kitchen = find(Obj::Controller);
      auto* ctl = kitchen ? kitchen->get<interfacecocina>() : nullptr;
      // The mouth opens already on the press, before it is known whether the release will be a tap
      // or a drag. When she is full it stays out of it.
      if (ctl && ctl->Comida() < interfacecocina::kFull) toHeroine(FaceUpdate::Msg::AbreBocaCome);
    }
    if (in.pointerReleased()) Detecta();
  } else if (Mueve == 0) {
    // A food dragged out of the centre in mid-pulse would otherwise keep its stretched height.
    transform().setLocalScale(Origen);
  }
  fly();
}

void objetoinfla::refresh() {
  const qv::Time& t = time();
  int seconds = t.wholeSecondsSinceLevelLoad();
  // The condition holds throughout an even second, so the store is read on each of its frames, not
  // once.
  if (seconds % 2 == 0 && t.timeSinceLevelLoad > 5.0 && engine().store().has(Nombre)) {
    Stock = storedStock();
    show();
  }
}

// Only the height swings, around the original scale. The direction flips after the reach has been
// passed, so the height overshoots by up to one step, and a longer frame overshoots further.
void objetoinfla::Infla() {
  float step = kPulseSpeed * time().deltaTime;
  glm::vec3 s = transform().localScale();
  if (!InvEscala) {
    s.y += step;
    if (s.y - Origen.y > kPulseReach) InvEscala = true;
  } else {
    s.y -= step;
    if (Origen.y - s.y > kPulseReach) InvEscala = false;
  }
  transform().setLocalScale(s);
}

// Every resting food in the central band runs this on the same release, each casting its own ray;
// the name comparison lets only the one that was hit continue. The cheap refusals, interface and
// drag, come before the ray.
void objetoinfla::Detecta() {
  const qv::Input& in = engine().input();
  if (in.pointerOverUi()) return;
  if (bandejacocina* t = tray(); t && t->arrastrando()) return;  // the end of a drag, not a tap
  qv::Camera* cam = qv::Camera::main(engine());
  auto* physics = engine().system<qv::PhysicsSystem>();
  if (!cam || !physics) return;
  qv::Ray ray = cam->screenPointToRay(in.pointerPosition());
  qv::RaycastHit hit;
  if (!physics->raycast(ray.origin, ray.direction, kRayLength, hit)) return;
  // Read again here because the periodic refresh may be behind a purchase just made.
  Stock = storedStock();
  show();
  if (Stock <= 0) return;
  // The rigidbody's object is preferred, since the collider that was hit may sit on a child with
  // another name.
  qv::GameObject* hitObject = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
  if (!hitObject || hitObject->name() != Nombre) return;

  qv::GameObject* kitchen = find(Obj::Controller);
  auto* ctl = kitchen ? kitchen->get<interfacecocina>() : nullptr;
  // Fullness is tested before anything is spent: she refuses, the label is refreshed, and the unit
  // stays in stock.
  if (ctl && ctl->Comida() >= interfacecocina::kFull) {
    kitchen->send(interfacecocina::Msg::MuestraComida, ctl->Comida());
    beepNoHambre();
    toHeroine(FaceUpdate::Msg::Salta);
    return;
  }
  if (kitchen) kitchen->send(interfacecocina::Msg::AjustaComida, Nombre);
  // update() calls fly() after this, so the first step of the flight happens in the same frame.
  Mueve = 1;
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && Lanza && src->isActiveAndEnabled()) src->playOneShot(Lanza);
  if (qv::GameObject* canvas = Lienzo.get()) canvas->setActive(false);
  toHeroine(FaceUpdate::Msg::AbreBocaCome);
  Inventario(1);
}

void objetoinfla::fly() {
  float dt = time().deltaTime;
  if (Mueve == 1) {
    // The step follows the food's own axes while the test below reads world z. The food's
    // orientation must therefore turn this motion into a growing world z, or the flight would not
    // end.
    transform().translate(glm::vec3(0.0f, 2.0f, -5.0f) * dt, qv::Space::Self);
    if (transform().position().z > kMouth) {
      Mueve = 2;
      toHeroine(FaceUpdate::Msg::Mastica);
    }
  } else if (Mueve == 2) {
    transform().translate(glm::vec3(0.0f, 4.0f, -15.0f) * dt, qv::Space::Self);
    if (transform().position().z > kGone) {
      // The local position is restored, so the food returns to its slot even if the tray has moved
      // meanwhile.
      transform().setLocalPosition(Posini);
      transform().setLocalScale(Origen);
      Mueve = 0;
      if (qv::GameObject* canvas = Lienzo.get()) canvas->setActive(true);
    }
  }
}

void objetoinfla::beepNoHambre() {
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && NoJambre && src->isActiveAndEnabled()) src->playOneShot(NoJambre);
}

void objetoinfla::Inventario(int n) {
  // Counts from the stored stock rather than the displayed one, and never goes below 0.
  Stock = std::max(0, storedStock() - n);
  show();
  qv::Store& store = engine().store();
  store.setInt(Nombre, Stock);
  store.save();
}

// [SECTION] helpers

int objetoinfla::storedStock() const {
  qv::Store& store = engine().store();
  // Without a stored key, the count in memory stands in.
  return store.has(Nombre) ? std::max(0, store.getInt(Nombre)) : Stock;
}

void objetoinfla::show() {
  if (qv::UiText* t = Info.get()) t->text = std::to_string(Stock);
}

void objetoinfla::toHeroine(std::string_view message) const {
  if (qv::GameObject* her = find(Obj::Heroine)) her->send(message);
}

// The search starts at the parent and climbs to the root. With no tray above, null makes Detecta()
// skip the drag test.
bandejacocina* objetoinfla::tray() const {
  for (qv::Transform* p = transform().parent(); p; p = p->parent())
    if (auto* t = p->gameObject().get<bandejacocina>()) return t;
  return nullptr;
}

}  // namespace game
