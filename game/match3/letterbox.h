// A fixed picture shape for a camera: it draws into the largest rectangle of `horizontal` : `vertical`
// centred in the screen, and the rest of the screen shows black bars (above and below on a taller screen,
// at the sides on a wider one), so the picture is never stretched.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

namespace game {

class ForceAspectRatio : public qv::Behaviour {
 public:
  float horizontal = 16;
  float vertical = 9;
  qv::Camera* camera = nullptr;  // the camera on its own object when not set

  void awake() override;
  void update() override;

  // The camera's rectangle (0..1 of the screen) for that shape; the whole screen for a shape that is not one
  // (zero, negative or not a number).
  static qv::ViewportRect letterbox(glm::ivec2 screen, float horizontal, float vertical);
};

}  // namespace game
