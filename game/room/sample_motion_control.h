// Keeps a showcase model on the spot playing the motion "MotionIndex" picks, 1 to 10.
#pragma once
#include "engine/core/behaviour.h"

namespace qv {
class Animator;
class Transform;
}  // namespace qv

namespace game {

class SampleMotionControl : public qv::Behaviour {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 10;

  qv::Animator* anim = nullptr;  // found at start
  int motionIndex = 10;
  qv::Transform* thisTransform = nullptr;

  void start() override;
  void lateUpdate() override;
};

}  // namespace game
