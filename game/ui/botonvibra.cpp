// The pulse of a status button; disabling it leaves the button at the scale it has reached.
#include "game/ui/botonvibra.h"

#include "engine/core/engine.h"

namespace game {

void botonvibra::start() { Btn = &transform(); }

void botonvibra::update() {
  if (!Btn) Btn = &transform();
  float f = time().deltaTime * 3.6f / (Cantidad * 20.0f);
  glm::vec3 s = Btn->localScale();
  if (hincha) {
    s *= 1.0f + f;
    if (s.x > Cantidad) hincha = false;
  } else {
    s *= 1.0f - f;
    if (s.x < 1.0f) hincha = true;
  }
  Btn->setLocalScale(s);
}

}  // namespace game
