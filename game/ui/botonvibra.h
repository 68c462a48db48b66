// A button's pulse: grows to `Cantidad` and shrinks back to 1, over and over, while enabled.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class botonvibra : public qv::Behaviour {
 public:
  qv::Transform* Btn = nullptr;  // what is scaled: the own transform, taken at start
  bool hincha = true;            // growing (true) or shrinking
  float Cantidad = 1.1f;         // the largest scale factor

  void start() override;
  void update() override;
};

}  // namespace game
