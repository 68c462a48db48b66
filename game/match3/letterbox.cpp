// The letterbox.
#include "game/match3/letterbox.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace game {

// Fits a fixed picture shape into the camera's target, as fractions of it. Each update works the
// rectangle out again from the current target size, so a resized window or a changed ratio takes
// effect by itself.
qv::ViewportRect ForceAspectRatio::letterbox(glm::ivec2 screen, float horizontal, float vertical) {
  // The negated comparisons also turn away NaN, for which a plain `<= 0` would be false.
  if (!(horizontal > 0) || !(vertical > 0) || !std::isfinite(horizontal / vertical) || screen.x <= 0 || screen.y <= 0)
    return {};
  float want = horizontal / vertical, have = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  if (have > want) {
    // A 2000x900 screen at 16:9 has have = 2.22 and want = 1.78, so w = 0.8 and each side bar
    // takes 0.1.
    float w = want / have;  // bars at the sides
    return {(1 - w) / 2, 0, w, 1};
  }
  float h = have / want;  // bars above and below
  return {0, (1 - h) / 2, 1, h};
}

void ForceAspectRatio::awake() {
  if (!camera) camera = gameObject().get<qv::Camera>();
}

void ForceAspectRatio::update() {
  if (!camera) return;
  qv::ViewportRect r = letterbox(camera->targetSize(), horizontal, vertical);
  camera->setRect(r);
  if (r == qv::ViewportRect{}) camera->resetAspect();
  else camera->setAspect(horizontal / vertical);
}

}  // namespace game
