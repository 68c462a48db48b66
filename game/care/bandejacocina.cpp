// The tray's drag. While dragged, the tray takes the scroll position of the frame before (it trails the
// pointer by one frame).
#include "game/care/bandejacocina.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"

namespace game {

float bandejacocina::unitPixels() const {
  float dpi = engine().input().dpi();
  if (!std::isfinite(dpi) || dpi <= 0.0f) dpi = kFallbackDpi;
  return dpi * 0.5f;
}

void bandejacocina::update() {
  const qv::Input& in = engine().input();
  glm::vec2 pointer = in.pointerPosition();
  if (in.pointerPressed()) {
    startTouch = pointer;
    endedDrag_ = false;
  } else if (in.pointerReleased()) {
    endedDrag_ = isDragging;
    isDragging = false;
    float h = unitPixels();
    if (scrollPosition.x / h > kRest) scrollPosition.x = kRest * h;
    if (scrollPosition.x / h < -kRest) scrollPosition.x = -kRest * h;
  } else if (in.pointerHeld()) {
    if (isDragging) {
      float x = scrollPosition.x;
      scrollPosition.x += pointer.x - startTouch.x;
      startTouch = pointer;
      glm::vec3 p = transform().position();
      p.x = std::clamp(x / unitPixels(), -kLimit, kLimit);
      transform().setPosition(p);
    } else if (std::abs(startTouch.x - pointer.x) > kStartDrag) {
      isDragging = true;
    }
  }
}

}  // namespace game
