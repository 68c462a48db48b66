// The sword game's camera: follows the heroine from behind and above at a fixed offset, easing after her, and
// keeps looking at her chest.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace game {

class SigueCamara : public qv::Behaviour {
 public:
  qv::ObjectRef Objetivo;                  // whom it follows
  glm::vec3 Distancia{0.0f, 5.2f, -6.8f};  // from her feet
  float Suavidad = 4.0f;                   // how fast it catches up (per second)

  void start() override;
  void lateUpdate() override;

 private:
  void place(float blend);
};

}  // namespace game
