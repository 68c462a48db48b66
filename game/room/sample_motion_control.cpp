// After the frame's other updates, so a motion that walks away is pulled back to the origin before drawing.
#include "game/room/sample_motion_control.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace game {

void SampleMotionControl::start() {
  anim = gameObject().get<qv::Animator>();
  thisTransform = &gameObject().transform();
}

void SampleMotionControl::lateUpdate() {
  if (!anim) return;
  motionIndex = std::clamp(motionIndex, kFirst, kLast);
  anim->setInteger("MotionIndex", motionIndex);
  thisTransform->setPosition(glm::vec3(0.0f));
}

}  // namespace game
