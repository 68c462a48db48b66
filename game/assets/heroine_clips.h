// The heroine's animation clips: idles, greeting, run, jump, the pose chain, motions and faces.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace game::heroine_clips {

using ClipPtr = std::shared_ptr<qv::AnimationClip>;

// Base layer.
ClipPtr wait00();  // breathing, a gentle sway, blinks: the idle she always comes back to
ClipPtr wait01();  // looking around with her hands behind her back, once
ClipPtr wait02();  // a happy little bounce with her arms up, once
ClipPtr wait03();  // waving hello, once (she starts with it)
ClipPtr run();
ClipPtr jump();
ClipPtr sleep();  // "Duerme": asleep on her back, eyes shut, breathing slowly (the bed lays her down)
// The poses "Next" and "Back" walk through, POSE01..POSE05.
std::vector<ClipPtr> poses();
// Motions for the animation button: DANCE01, SPIN01, BOW01, CHEER01.
std::vector<ClipPtr> motions();
// Face layer, in the fixed order, and the listening face.
std::vector<ClipPtr> faces();
ClipPtr eyeClose();

}  // namespace game::heroine_clips
