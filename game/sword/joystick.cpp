// The on-screen stick.
#include "game/sword/joystick.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"

namespace game {

// A pointer position becomes a stick vector held in valor_ until release or disabling zeroes it.
// On a 200 by 100 pad the radius is 50: 25 pixels right gives (0.5, 0), 80 right is cut to (1, 0).
glm::vec2 Joystick::valorEn(const qv::UiArea& area, glm::vec2 at) {
  float radius = 0.5f * std::min(area.width, area.height);
  if (radius <= 0.0f) return glm::vec2(0.0f);
  glm::vec2 v = (at - area.center()) / radius;
  float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

void Joystick::mueve(const qv::UiPointerEvent& e) {
  valor_ = valorEn(e.area, e.position);
  if (auto* pad = gameObject().get<qv::UiRect>()) radio_ = 0.5f * std::min(pad->sizeDelta.x, pad->sizeDelta.y);
  if (qv::UiRect* knob = Pomo.get()) knob->anchoredPosition = valor_ * radio_ * 0.6f;
}

void Joystick::suelta() {
  valor_ = glm::vec2(0.0f);
  if (qv::UiRect* knob = Pomo.get()) knob->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace game
