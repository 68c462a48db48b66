// The heroine's clips for the sword game. Angles follow heroine_clips.cpp: an arm at rest hangs 10 degrees
// out (ArmL z -10, ArmR z +10); limbs swing forward with a negative x angle; the spine leans forward with a
// positive one.
#include "game/assets/heroine_clips_sword.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace game {
namespace {

// Paths must spell the object names of her hierarchy exactly, since a curve finds its target by
// path. "Face" and "Cejas" are the head's children that carry the eye and mouth shapes and the
// brow shapes.
const std::string kHips = "Hips", kSpine = "Hips/Spine", kHead = "Hips/Spine/Head";
const std::string kArmL = "Hips/Spine/ArmL", kArmR = "Hips/Spine/ArmR";
const std::string kForeL = "Hips/Spine/ArmL/ForearmL", kForeR = "Hips/Spine/ArmR/ForearmR";
const std::string kLegL = "Hips/LegL", kLegR = "Hips/LegR", kKneeL = "Hips/LegL/KneeL", kKneeR = "Hips/LegR/KneeR";
const std::string kFace = "Hips/Spine/Head/Face", kBrows = "Hips/Spine/Head/Cejas";

using Points = std::initializer_list<std::pair<float, float>>;

// Collects the curves of one clip. Each call writes straight into the shared clip and returns the
// builder, so calls chain; the builder is then dropped and only the clip pointer is handed on.
struct Clip {
  std::shared_ptr<qv::AnimationClip> c;
  // Kept so that a held value can span the clip from 0 to its end.
  float length;
  Clip(std::string_view name, float len, bool loop) : c(std::make_shared<qv::AnimationClip>(std::string(name), len)), length(len) {
    c->setLooping(loop);
  }
  Clip& smooth(const std::string& path, const std::string& prop, Points pts) {
    qv::Curve k = qv::Curve::linear(pts);
    k.setSmoothTangents();
    c->setCurve(path, prop, std::move(k));
    return *this;
  }
  Clip& hold(const std::string& path, const std::string& prop, float v) {
    c->setCurve(path, prop, qv::Curve::constant(0.0f, length, v));
    return *this;
  }
  Clip& face(const std::string& shape, float w) { return hold(kFace, "blendShape." + shape, w); }
  Clip& brow(const std::string& shape, float w) { return hold(kBrows, "blendShape." + shape, w); }
};

std::shared_ptr<qv::AnimationClip> walk() {
  // One loop is two steps of 0.35 s. Each arm swings against the leg on its own side: at 0 the
  // left leg is at -24, forward, and the left arm at 22, back. The hips rise at 0.175 and 0.525 s,
  // when the legs pass each other, and a knee bends most as its leg comes forward. First and last
  // keys match so the loop closes.
  Clip c(SwordStates::kWalk, 0.7f, true);
  c.smooth(kLegL, "localEulerAngles.x", {{0, -24}, {0.35f, 24}, {0.7f, -24}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 24}, {0.35f, -24}, {0.7f, 24}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 8}, {0.2f, 12}, {0.45f, 40}, {0.7f, 8}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 40}, {0.1f, 20}, {0.35f, 8}, {0.55f, 12}, {0.7f, 40}})
      .smooth(kArmL, "localEulerAngles.x", {{0, 22}, {0.35f, -22}, {0.7f, 22}})
      .smooth(kArmR, "localEulerAngles.x", {{0, -22}, {0.35f, 22}, {0.7f, -22}})
      .hold(kArmL, "localEulerAngles.z", -12)
      .hold(kArmR, "localEulerAngles.z", 12)
      .hold(kForeL, "localEulerAngles.x", -30)
      .hold(kForeR, "localEulerAngles.x", -30)
      .hold(kSpine, "localEulerAngles.x", 4)
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.175f, 0.515f}, {0.35f, 0.5f}, {0.525f, 0.515f}, {0.7f, 0.5f}})
      .smooth(kHead, "localEulerAngles.z", {{0, -2}, {0.35f, 2}, {0.7f, -2}})
      .face("mouth_smile", 45);
  return c.c;
}

std::shared_ptr<qv::AnimationClip> jump() {
  // Both ends are the rest pose, arms at 10 degrees out, so the fade to idle has little to cover.
  // There is no hips curve: the clip poses her limbs but does not lift her.
  Clip c(SwordStates::kJump, 0.9f, false);
  c.smooth(kLegL, "localEulerAngles.x", {{0, 0}, {0.15f, -40}, {0.6f, -35}, {0.9f, 0}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 0}, {0.15f, 10}, {0.6f, 5}, {0.9f, 0}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.15f, 70}, {0.6f, 60}, {0.9f, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.15f, 40}, {0.6f, 30}, {0.9f, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.2f, -120}, {0.6f, -110}, {0.9f, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.2f, 120}, {0.6f, 110}, {0.9f, 10}})
      .smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.2f, -8}, {0.7f, 6}, {0.9f, 0}})
      .face("eye_wide", 70)
      .face("mouth_o", 60)
      .brow("brow_up", 80);
  return c.c;
}

// Up over the shoulder, then a quick chop down in front of her.
std::shared_ptr<qv::AnimationClip> attack() {
  // The wind-up peaks at 0.08 s and the chop lands at 0.2 s: the right arm goes from -160 to -40,
  // 120 degrees in 0.12 s, and the last 0.25 s bring it back. The spine twists from 18 to -20 over
  // the same keys, so body and arm strike together; retime them as one.
  Clip c(SwordStates::kAttack, 0.45f, false);
  c.smooth(kArmR, "localEulerAngles.x", {{0, -20}, {0.08f, -160}, {0.2f, -40}, {0.45f, -20}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.08f, 30}, {0.2f, 5}, {0.45f, 10}})
      .smooth(kForeR, "localEulerAngles.x", {{0, -20}, {0.08f, -40}, {0.2f, -5}, {0.45f, -20}})
      .smooth(kSpine, "localEulerAngles.y", {{0, 0}, {0.08f, 18}, {0.2f, -20}, {0.45f, 0}})
      .smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.08f, -5}, {0.2f, 12}, {0.45f, 0}})
      .smooth(kLegL, "localEulerAngles.x", {{0, 0}, {0.2f, -20}, {0.45f, 0}})
      .hold(kArmL, "localEulerAngles.z", -30)
      .face("eye_angry", 70)
      .brow("brow_angry", 80)
      .face("mouth_e", 50);
  return c.c;
}

std::shared_ptr<qv::AnimationClip> hurt() {
  // The recoil peaks at 0.08 s and the other 0.42 s ease back to rest, which makes the hit read as
  // sudden.
  Clip c(SwordStates::kHurt, 0.5f, false);
  c.smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.08f, -14}, {0.5f, 0}})
      .smooth(kHead, "localEulerAngles.x", {{0, 0}, {0.08f, -12}, {0.5f, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.08f, -50}, {0.5f, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.08f, 50}, {0.5f, 10}})
      .face("eye_close", 80)
      .face("mouth_frown", 60)
      .brow("brow_sad", 90);
  return c.c;
}

// Bowled over: she sits down hard, legs out, and bounces back up.
std::shared_ptr<qv::AnimationClip> knocked() {
  // The paired keys at 0.25 and 0.9 s keep her seated for 0.65 s, with the hips at 0.22 and the
  // legs almost level. The head sways 10, -10, then 6 degrees, fading out as she gets up. Hips and
  // legs share key times so that she sits and rises in one piece.
  Clip c(SwordStates::kKnocked, 1.3f, false);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.25f, 0.22f}, {0.9f, 0.22f}, {1.3f, 0.5f}})
      .smooth(kLegL, "localEulerAngles.x", {{0, 0}, {0.25f, -85}, {0.9f, -85}, {1.3f, 0}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 0}, {0.25f, -80}, {0.9f, -80}, {1.3f, 0}})
      .smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.25f, -18}, {0.9f, -10}, {1.3f, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.25f, -70}, {0.9f, -60}, {1.3f, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.25f, 70}, {0.9f, 60}, {1.3f, 10}})
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {0.4f, 10}, {0.7f, -10}, {1.0f, 6}, {1.3f, 0}})
      .face("eye_close", 100)
      .face("mouth_o", 70)
      .brow("brow_sad", 100);
  return c.c;
}

}  // namespace

// "Jump" and "DAMAGED00" are names another game's states may already have on this layer (the memory pairs'
// hop and flinch): those are kept, and they settle where that game says.
void addSwordStates(qv::AnimatorLayer& base) {
  // The walk loops and gets no exit transition, so she keeps walking until something else moves
  // the layer on.
  base.addState(std::string(SwordStates::kWalk), walk());
  // All four clips are built before the first name is checked; one whose name is taken is simply
  // released after the loop.
  for (auto clip : {jump(), attack(), hurt(), knocked()}) {
    // A negative index means the name is free. Skipping here also skips the transition below, so a
    // state that was already present does not gain a second way out. Which version wins depends on
    // call order: the pairs' "Jump" stays only if it was added before this runs.
    if (base.stateIndex(clip->name()) >= 0) continue;
    base.addState(clip->name(), clip);
    // An exit time of 1 is the clip's full length, so "DAMAGED01" plays its 1.3 s and then fades
    // for 0.2 s. "WAIT00" is not created here; the layer has to get it elsewhere.
    base.addTransition(clip->name(), "WAIT00").exitTime(1.0f).fadeSeconds(0.2f);
  }
}

}  // namespace game
