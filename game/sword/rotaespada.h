// The sword lying in the graveyard turns about its own z axis, 40 degrees a second, once the game has started.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class chanentrena;

class rotaespada : public qv::Behaviour {
 public:
  static constexpr float kGrados = 40.0f;
  void awake() override;
  void update() override;

 private:
  qv::Ref<chanentrena> heroine_;
};

}  // namespace game
