// Keyframed clips of the heroine for the memory-pairs table, in the same conventions as her other clips:
// absolute values, an arm at rest hangs 10 degrees out (ArmL z -10, ArmR z +10), a forearm bends forward with a
// negative x angle, the spine leans forward with a positive x angle, the hips rest at y 0.5.
#include "game/assets/heroine_clips_pairs.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/animation/curve.h"

namespace game {
namespace {

const std::string kHips = "Hips", kSpine = "Hips/Spine", kHead = "Hips/Spine/Head";
const std::string kArmL = "Hips/Spine/ArmL", kArmR = "Hips/Spine/ArmR";
const std::string kForeL = "Hips/Spine/ArmL/ForearmL", kForeR = "Hips/Spine/ArmR/ForearmR";
const std::string kLegL = "Hips/LegL", kLegR = "Hips/LegR", kKneeL = "Hips/LegL/KneeL", kKneeR = "Hips/LegR/KneeR";
const std::string kFace = "Hips/Spine/Head/Face", kBrows = "Hips/Spine/Head/Cejas", kBlush = "Hips/Spine/Head/Sonrojo";

using Points = std::initializer_list<std::pair<float, float>>;

// A clip being written: smooth curves through points, or a value held for the whole clip.
struct Clip {
  std::shared_ptr<qv::AnimationClip> clip;
  float length;

  Clip(const char* name, float seconds, bool loop) : clip(std::make_shared<qv::AnimationClip>(name, seconds)), length(seconds) {
    clip->setLooping(loop);
  }
  Clip& smooth(const std::string& path, const char* property, Points pts) {
    qv::Curve c = qv::Curve::linear(pts);
    c.setSmoothTangents();
    clip->setCurve(path, property, std::move(c));
    return *this;
  }
  Clip& hold(const std::string& path, const char* property, float value) {
    clip->setCurve(path, property, qv::Curve::constant(0.0f, length, value));
    return *this;
  }
  Clip& face(const char* shape, float weight) { return hold(kFace, (std::string("blendShape.") + shape).c_str(), weight); }
  Clip& brow(const char* shape, float weight) { return hold(kBrows, (std::string("blendShape.") + shape).c_str(), weight); }
  Clip& blush(float alpha) { return hold(kBlush, "material._Color.a", alpha); }
};

// Watching the table: hands together in front of her, leaning in a little, her head going from card to card.
std::shared_ptr<qv::AnimationClip> wait04() {
  Clip c("WAIT04", 4.0f, true);
  c.smooth(kSpine, "localEulerAngles.x", {{0, 4}, {2, 3}, {4, 4}})
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {2, 0.503f}, {4, 0.5f}})
      .smooth(kHead, "localEulerAngles.y", {{0, 0}, {1, 14}, {2, 0}, {3, -14}, {4, 0}})
      .smooth(kHead, "localEulerAngles.x", {{0, 2}, {1, 4}, {2, 2}, {3, 4}, {4, 2}})
      .hold(kArmL, "localEulerAngles.x", -30)
      .hold(kArmR, "localEulerAngles.x", -30)
      .hold(kArmL, "localEulerAngles.z", -16)
      .hold(kArmR, "localEulerAngles.z", 16)
      .hold(kForeL, "localEulerAngles.x", -62)
      .hold(kForeR, "localEulerAngles.x", -62)
      .face("mouth_smile", 45)
      .face("eye_smile", 15);
  return c.clip;
}

// A pair: a bouncy hop with both fists up.
std::shared_ptr<qv::AnimationClip> jump() {
  Clip c("Jump", 0.9f, false);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.15f, 0.45f}, {0.4f, 0.72f}, {0.55f, 0.73f}, {0.78f, 0.47f}, {0.9f, 0.5f}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.15f, 55}, {0.3f, 5}, {0.5f, 60}, {0.78f, 45}, {0.9f, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.15f, 55}, {0.3f, 5}, {0.5f, 60}, {0.78f, 45}, {0.9f, 0}})
      .smooth(kLegL, "localEulerAngles.x", {{0, 0}, {0.15f, -28}, {0.3f, 0}, {0.5f, -26}, {0.78f, -22}, {0.9f, 0}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 0}, {0.15f, -28}, {0.3f, 0}, {0.5f, -26}, {0.78f, -22}, {0.9f, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -16}, {0.3f, -145}, {0.7f, -140}, {0.9f, -16}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 16}, {0.3f, 145}, {0.7f, 140}, {0.9f, 16}})
      .hold(kForeL, "localEulerAngles.z", -25)
      .hold(kForeR, "localEulerAngles.z", 25)
      .smooth(kSpine, "localEulerAngles.x", {{0, 5}, {0.15f, 12}, {0.4f, -6}, {0.78f, 8}, {0.9f, 5}})
      .face("eye_smile", 100)
      .face("mouth_smile", 80)
      .face("mouth_a", 55)
      .blush(0.55f);
  return c.clip;
}

// A miss: she flinches back with her hands pulled in, eyes squeezed, then slumps for a moment.
std::shared_ptr<qv::AnimationClip> damaged00() {
  Clip c("DAMAGED00", 1.0f, false);
  c.smooth(kSpine, "localEulerAngles.x", {{0, 5}, {0.12f, -14}, {0.4f, -10}, {0.7f, 8}, {1, 6}})
      .smooth(kHead, "localEulerAngles.x", {{0, 5}, {0.12f, -12}, {0.45f, -6}, {0.75f, 9}, {1, 8}})
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {0.15f, 10}, {0.6f, 6}, {1, 0}})
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.12f, 0.47f}, {0.5f, 0.48f}, {1, 0.5f}})
      .smooth(kHips, "localPosition.z", {{0, 0}, {0.12f, -0.04f}, {0.6f, -0.03f}, {1, 0}})
      .smooth(kArmL, "localEulerAngles.x", {{0, -30}, {0.12f, -70}, {0.6f, -60}, {1, -30}})
      .smooth(kArmR, "localEulerAngles.x", {{0, -30}, {0.12f, -70}, {0.6f, -60}, {1, -30}})
      .smooth(kForeL, "localEulerAngles.x", {{0, -62}, {0.12f, -120}, {0.6f, -115}, {1, -62}})
      .smooth(kForeR, "localEulerAngles.x", {{0, -62}, {0.12f, -120}, {0.6f, -115}, {1, -62}})
      .hold(kArmL, "localEulerAngles.z", -24)
      .hold(kArmR, "localEulerAngles.z", 24)
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.12f, 18}, {0.6f, 12}, {1, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.12f, 18}, {0.6f, 12}, {1, 0}})
      .face("eye_close", 85)
      .face("mouth_frown", 90)
      .face("mouth_e", 40)
      .brow("brow_sad", 100);
  return c.clip;
}

// The table cleared: she bounces from foot to foot with her arms up, waving, until the player moves on.
std::shared_ptr<qv::AnimationClip> juega00() {
  Clip c("JUEGA00", 1.2f, true);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.15f, 0.56f}, {0.3f, 0.5f}, {0.45f, 0.56f}, {0.6f, 0.5f}, {0.75f, 0.56f},
                                        {0.9f, 0.5f}, {1.05f, 0.56f}, {1.2f, 0.5f}})
      .smooth(kHips, "localEulerAngles.z", {{0, 0}, {0.3f, 5}, {0.9f, -5}, {1.2f, 0}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.3f, 40}, {0.6f, 0}, {1.2f, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.6f, 0}, {0.9f, 40}, {1.2f, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -150}, {0.3f, -120}, {0.6f, -150}, {0.9f, -120}, {1.2f, -150}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 150}, {0.3f, 120}, {0.6f, 150}, {0.9f, 120}, {1.2f, 150}})
      .smooth(kForeL, "localEulerAngles.z", {{0, -30}, {0.3f, 20}, {0.6f, -30}, {0.9f, 20}, {1.2f, -30}})
      .smooth(kForeR, "localEulerAngles.z", {{0, 30}, {0.3f, -20}, {0.6f, 30}, {0.9f, -20}, {1.2f, 30}})
      .smooth(kHead, "localEulerAngles.z", {{0, -8}, {0.6f, 8}, {1.2f, -8}})
      .face("eye_smile", 100)
      .face("mouth_smile", 60)
      .face("mouth_a", 70)
      .blush(0.7f);
  return c.clip;
}

}  // namespace

void addPairsStates(qv::AnimatorController& controller) {
  controller.addBool("Rest");
  controller.addBool("Jump");
  controller.addBool("Juega");
  qv::AnimatorLayer& base = controller.layer(0);
  base.addState("WAIT04", wait04());
  base.addState("Jump", jump());
  base.addState("DAMAGED00", damaged00());
  base.addState("JUEGA00", juega00());
  for (const char* once : {"Jump", "DAMAGED00"}) base.addTransition(once, "WAIT04").exitTime(1.0f).fadeSeconds(0.2f);
  for (const char* from : {"WAIT04", "Jump", "DAMAGED00"})
    base.addTransition(from, "JUEGA00").whenTrue("Juega").fadeSeconds(0.25f);
}

}  // namespace game
