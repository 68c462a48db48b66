// The sword's light: it flickers, a new intensity between 4 and 5.8 every frame.
#pragma once
#include "engine/core/behaviour.h"

namespace qv {
class Light;
}

namespace game {

class luzespada : public qv::Behaviour {
 public:
  static constexpr float kMin = 4.0f, kMax = 5.8f;
  void awake() override;
  void update() override;

 private:
  qv::Light* light_ = nullptr;
};

}  // namespace game
