// The sword lying in the graveyard turns about its own z axis, 40 degrees a second.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class rotaespada : public qv::Behaviour {
 public:
  static constexpr float kGrados = 40.0f;
  void update() override;
};

}  // namespace game
