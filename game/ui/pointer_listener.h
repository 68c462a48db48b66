// The press effect of a button: it shrinks to 90 % when pressed and grows back after release.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_pointer_handler.h"

namespace game {

class PointerListener : public qv::Behaviour, public qv::UiPointerHandler {
 public:
  glm::vec3 Direction{0.0f};  // kept for the scene; the effect does not use it
  glm::vec3 Tamini{1.0f};     // the rest scale, taken at start
  bool Pisado = false;        // pressed
  bool Soltado = false;       // released, growing back
  bool _pressed = false;      // the pointer is down on it

  void start() override;
  void update() override;
  void onPointerDown(const qv::UiPointerEvent&) override;
  void onPointerUp(const qv::UiPointerEvent&) override;
};

}  // namespace game
