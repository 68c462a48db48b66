// Holds a model at a fixed heading: `currentRotVal` plus `rotVal` degrees about the vertical axis.
#pragma once
#include "engine/core/behaviour.h"

namespace qv {
class Transform;
}

namespace game {

class AutoRotateCharacter : public qv::Behaviour {
 public:
  qv::Transform* thisTransform = nullptr;  // own transform, at start
  float currentRotVal = 45.0f;             // never changes, so the heading stays put
  float rotVal = 0.0f;                     // set in the scene

  void start() override;
  void lateUpdate() override;
};

}  // namespace game
