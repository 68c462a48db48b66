/*
 * Builds two keyframed clips and registers each as a state on the layer it is given. Each clip
 * gathers its curves by bone path and property, either smoothed through points or held at one
 * value for the whole length. No transition is added here, so the states are entered and left only
 * by what other code plays or sets up.
 */
#include "game/assets/heroine_clips_jump.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace game {

namespace {

const std::string kHips = "Hips", kSpine = "Hips/Spine", kHead = "Hips/Spine/Head";
const std::string kArmL = "Hips/Spine/ArmL", kArmR = "Hips/Spine/ArmR";
const std::string kForeL = "Hips/Spine/ArmL/ForearmL", kForeR = "Hips/Spine/ArmR/ForearmR";
const std::string kLegL = "Hips/LegL", kLegR = "Hips/LegR", kKneeL = "Hips/LegL/KneeL", kKneeR = "Hips/LegR/KneeR";
const std::string kFace = "Hips/Spine/Head/Face";

using Points = std::initializer_list<std::pair<float, float>>;

// Points are (seconds, value) pairs. The tangents are smoothed after the keys are in, because they
// depend on neighbouring keys; without that step the limbs would move in straight ramps with a
// kink at each key.
void smooth(qv::AnimationClip& c, const std::string& path, const char* property, Points pts) {
  qv::Curve curve = qv::Curve::linear(pts);
  curve.setSmoothTangents();
  c.setCurve(path, property, std::move(curve));
}

void hold(qv::AnimationClip& c, const std::string& path, const char* property, float value) {
  c.setCurve(path, property, qv::Curve::constant(0.0f, c.length(), value));
}

// Off the cloud: a quick tuck, then stretched tall with both arms up, eyes wide and mouth open in delight.
std::shared_ptr<qv::AnimationClip> salta() {
  // The keys stop on an open pose, not at rest: the left arm ends at -150 while "Aterriza" starts
  // it at -75, so a switch without a fade would snap it by 75 degrees. The hips keys span only
  // 0.44 to 0.52, so the height of the leap is not in this clip.
  auto c = std::make_shared<qv::AnimationClip>("Salta", 0.6f);
  c->setLooping(false);
  smooth(*c, kHips, "localPosition.y", {{0, 0.44f}, {0.12f, 0.47f}, {0.3f, 0.52f}, {0.6f, 0.5f}});
  smooth(*c, kLegL, "localEulerAngles.x", {{0, -30}, {0.15f, -5}, {0.6f, -10}});
  smooth(*c, kLegR, "localEulerAngles.x", {{0, -30}, {0.15f, 0}, {0.6f, 5}});
  smooth(*c, kKneeL, "localEulerAngles.x", {{0, 55}, {0.15f, 5}, {0.6f, 25}});
  smooth(*c, kKneeR, "localEulerAngles.x", {{0, 55}, {0.15f, 0}, {0.6f, 10}});
  smooth(*c, kArmL, "localEulerAngles.z", {{0, -30}, {0.2f, -160}, {0.6f, -150}});
  smooth(*c, kArmR, "localEulerAngles.z", {{0, 30}, {0.2f, 160}, {0.6f, 150}});
  smooth(*c, kSpine, "localEulerAngles.x", {{0, 12}, {0.2f, -6}, {0.6f, -3}});
  hold(*c, kHead, "localEulerAngles.x", -8);
  hold(*c, kFace, "blendShape.eye_wide", 60);
  hold(*c, kFace, "blendShape.mouth_o", 55);
  return c;
}

// Coming down: arms out to the sides flutter like wings, legs dangle, a big smile.
std::shared_ptr<qv::AnimationClip> aterriza() {
  // Every smoothed curve ends on its starting value at 0.8 s, which keeps the loop's seam from
  // jumping; a new length means moving those last keys too. The arms beat twice a loop, once each
  // 0.4 s, while the legs sway once.
  auto c = std::make_shared<qv::AnimationClip>("Aterriza", 0.8f);
  c->setLooping(true);
  smooth(*c, kArmL, "localEulerAngles.z", {{0, -75}, {0.2f, -95}, {0.4f, -75}, {0.6f, -95}, {0.8f, -75}});
  smooth(*c, kArmR, "localEulerAngles.z", {{0, 75}, {0.2f, 95}, {0.4f, 75}, {0.6f, 95}, {0.8f, 75}});
  hold(*c, kForeL, "localEulerAngles.x", -10);
  hold(*c, kForeR, "localEulerAngles.x", -10);
  smooth(*c, kLegL, "localEulerAngles.x", {{0, -22}, {0.4f, -14}, {0.8f, -22}});
  smooth(*c, kLegR, "localEulerAngles.x", {{0, 6}, {0.4f, 0}, {0.8f, 6}});
  smooth(*c, kKneeL, "localEulerAngles.x", {{0, 40}, {0.4f, 30}, {0.8f, 40}});
  smooth(*c, kKneeR, "localEulerAngles.x", {{0, 15}, {0.4f, 22}, {0.8f, 15}});
  // The same height "Salta" ends on, so the hips do not shift between the two.
  hold(*c, kHips, "localPosition.y", 0.5f);
  hold(*c, kHead, "localEulerAngles.x", 6);  // looking down for the cloud
  hold(*c, kFace, "blendShape.mouth_smile", 70);
  return c;
}

}  // namespace

void addJumpGameStates(qv::AnimatorLayer& base) {
  base.addState("Salta", salta());
  base.addState("Aterriza", aterriza());
}

}  // namespace game
