// The press effect: one step down on the press, a steady growth back after the release.
#include "game/ui/pointer_listener.h"

#include "engine/core/engine.h"

namespace game {

void PointerListener::start() { Tamini = transform().localScale(); }

void PointerListener::onPointerDown(const qv::UiPointerEvent&) {
  _pressed = true;
  transform().setLocalScale(transform().localScale() * 0.9f);
  Pisado = true;
}

void PointerListener::onPointerUp(const qv::UiPointerEvent&) {
  Soltado = true;
  _pressed = false;
}

void PointerListener::update() {
  if (!(_pressed || Soltado)) return;
  glm::vec3 s = transform().localScale();
  if (!(s.x < Tamini.x && Soltado)) return;
  s *= 1.0f + 2.0f * time().deltaTime;
  // Compared with 1, not with the rest scale: buttons rest at scale 1.
  if (s.x > 1.0f) {
    s = Tamini;
    Pisado = false;
    Soltado = false;
  }
  transform().setLocalScale(s);
}

}  // namespace game
