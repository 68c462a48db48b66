// Keyframed clips of the heroine. Values are absolute: an arm at rest hangs 10 degrees out from the body
// (ArmL z -10, ArmR z +10); a forearm bends forward with a negative x angle, a leg swings forward likewise;
// the spine leans forward with a positive x angle.
#include "game/assets/heroine_clips.h"

#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>

#include "game/assets/heroine_model.h"

namespace game::heroine_clips {

namespace {

// Builds the heroine's animation clips in code, as curves keyed by node path and property. A clip
// function makes a ClipMaker with a name, length and loop flag, chains curve calls onto it and
// returns the shared clip from done(). Body clips mix keyed curves with values held for the whole
// clip, while face clips consist of held values alone. Each call builds new clips, and the
// functions share nothing but the path constants below, which have to match the model's node
// hierarchy.
const std::string kHips = "Hips", kSpine = "Hips/Spine", kHead = "Hips/Spine/Head";
const std::string kArmL = "Hips/Spine/ArmL", kArmR = "Hips/Spine/ArmR";
const std::string kForeL = "Hips/Spine/ArmL/ForearmL", kForeR = "Hips/Spine/ArmR/ForearmR";
const std::string kLegL = "Hips/LegL", kLegR = "Hips/LegR", kKneeL = "Hips/LegL/KneeL", kKneeR = "Hips/LegR/KneeR";
const std::string kFace = "Hips/Spine/Head/Face", kBrows = "Hips/Spine/Head/Cejas", kBlush = "Hips/Spine/Head/Sonrojo";
// Only a prefix, not a node: vowel() appends the upper-case letter, so 'a' gives
// "Hips/Spine/Head/LipA".
const std::string kLip = "Hips/Spine/Head/Lip";

using Points = std::initializer_list<std::pair<float, float>>;

// Fluent builder around one clip. Each call writes the whole curve of one path and property, so a
// clip should set a given pair only once: blinks() and face("eye_close", ...) share a curve, as do
// arms() and a keyed arm z.
class ClipMaker {
 public:
  ClipMaker(std::string name, float length, bool loop) : clip_(std::make_shared<qv::AnimationClip>(std::move(name), length)) {
    clip_->setLooping(loop);
    length_ = length;
  }
  // Keys are {seconds, value} pairs. The list only refers to the caller's braces, which die at the
  // end of the full expression, so it is turned into a curve here and must not be stored.
  ClipMaker& smooth(const std::string& path, const std::string& property, Points pts) {
    qv::Curve c = qv::Curve::linear(pts);
    c.setSmoothTangents();
    clip_->setCurve(path, property, std::move(c));
    return *this;
  }
  ClipMaker& linear(const std::string& path, const std::string& property, Points pts) {
    clip_->setCurve(path, property, qv::Curve::linear(pts));
    return *this;
  }
  // The constant curve spans 0 to length_, so the value applies from the first frame to the last,
  // with no easing in or out inside the clip.
  ClipMaker& hold(const std::string& path, const std::string& property, float value) {
    clip_->setCurve(path, property, qv::Curve::constant(0.0f, length_, value));
    return *this;
  }
  ClipMaker& face(const std::string& shape, float weight) { return hold(kFace, "blendShape." + shape, weight); }
  ClipMaker& brow(const std::string& shape, float weight) { return hold(kBrows, "blendShape." + shape, weight); }
  ClipMaker& blush(float alpha) { return hold(kBlush, "material._Color.a", alpha); }
  // A vowel shape together with its lip-sync node, which sits at z = weight / 100.
  ClipMaker& vowel(char v, float weight) {
    // The letter must be lower case, since the shape name uses it as given and only the node name
    // is upper-cased. With 'a' and 30, mouth_a gets 30 and LipA sits at z 0.3.
    face(std::string("mouth_") + v, weight);
    return hold(kLip + static_cast<char>(std::toupper(v)), "localPosition.z", weight / 100.0f);
  }
  // Each time is the moment the eyes are fully shut: 1.6 gives 0 at 1.53, 100 at 1.6 and 0 at
  // 1.69. Keep times in ascending order, at least 0.07 s after the start, 0.09 s before the end
  // and 0.16 s apart, or the keys of neighbouring blinks interleave.
  ClipMaker& blinks(std::initializer_list<float> times) {
    qv::Curve c;
    c.addKey(0.0f, 0.0f);
    for (float t : times) {
      c.addKey(t - 0.07f, 0.0f);
      c.addKey(t, 100.0f);
      c.addKey(t + 0.09f, 0.0f);
    }
    c.addKey(length_, 0.0f);
    c.setLinearTangents();
    clip_->setCurve(kFace, "blendShape.eye_close", std::move(c));
    return *this;
  }
  // Holds both arms sideways for the whole clip. The left angle is negative and the right
  // positive, so a symmetric pose takes opposite signs, as in arms(-14, 14).
  ClipMaker& arms(float zL, float zR) { return hold(kArmL, "localEulerAngles.z", zL).hold(kArmR, "localEulerAngles.z", zR); }
  // Shares ownership, so the clip outlives the maker. A curve call made on the maker afterwards
  // would still change the returned clip.
  ClipPtr done() { return clip_; }

 private:
  ClipPtr clip_;
  // Kept so that hold() and blinks() can end their curves exactly at the clip's end.
  float length_;
};

// Breathing under every held pose: the chest rises and the arms follow.
ClipMaker& breathe(ClipMaker& c, float length) {
  // The peak falls halfway: for 4 s, at 2 s the spine leans back 1.5 degrees and the hips are
  // 0.003 higher. Start and end values match so a looping clip joins without a jump. Clips with
  // their own spine x or hips y curve leave breathe() out.
  float h = length * 0.5f;
  return c.smooth(kSpine, "localEulerAngles.x", {{0, 0}, {h, -1.5f}, {length, 0}})
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {h, 0.503f}, {length, 0.5f}});
}

}  // namespace

// The head tilts against the hips, -3 against 1.5 at one second, so it counters the sway. Each
// keyed curve ends on its starting value, which keeps the loop seamless.
ClipPtr wait00() {
  ClipMaker c("WAIT00", 4.0f, true);
  // The length is passed again because breathe() does not read it from the maker; it must equal
  // the clip's own.
  breathe(c, 4.0f)
      .smooth(kHips, "localEulerAngles.z", {{0, 0}, {1, 1.5f}, {3, -1.5f}, {4, 0}})
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {1, -3}, {3, 3}, {4, 0}})
      .smooth(kHead, "localEulerAngles.x", {{0, 0}, {2, 2}, {4, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {2, -12}, {4, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {2, 12}, {4, 10}})
      .hold(kForeL, "localEulerAngles.x", -8)
      .hold(kForeR, "localEulerAngles.x", -8)
      .face("mouth_smile", 25)
      .blinks({1.6f, 3.5f});
  return c.done();
}

// A positive x swings the arms back, and z 6 brings them closer in than the resting 10. The arms
// are held throughout, so only the head and hips return to neutral by the end.
ClipPtr wait01() {
  ClipMaker c("WAIT01", 5.0f, false);
  breathe(c, 5.0f)
      .smooth(kHead, "localEulerAngles.y", {{0, 0}, {1, 20}, {2.2f, 20}, {3.2f, -16}, {4.2f, -16}, {5, 0}})
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {1, 4}, {3.2f, -4}, {5, 0}})
      .smooth(kHips, "localPosition.x", {{0, 0}, {1.5f, 0.012f}, {3.5f, -0.012f}, {5, 0}})
      .hold(kArmL, "localEulerAngles.x", 24)
      .hold(kArmR, "localEulerAngles.x", 24)
      .arms(-6, 6)
      .hold(kForeL, "localEulerAngles.x", 30)
      .hold(kForeR, "localEulerAngles.x", 30)
      .face("mouth_smile", 35)
      .blinks({2.4f, 4.6f});
  return c.done();
}

// Four hops, 0.6 s apart, peak at 0.3, 0.9, 1.5 and 2.1 s. The head changes side on each landing
// in between and straightens on the last one.
ClipPtr wait02() {
  ClipMaker c("WAIT02", 2.4f, false);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.3f, 0.54f}, {0.6f, 0.5f}, {0.9f, 0.54f}, {1.2f, 0.5f}, {1.5f, 0.54f},
                                      {1.8f, 0.5f}, {2.1f, 0.54f}, {2.4f, 0.5f}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.3f, -132}, {0.6f, -118}, {0.9f, -132}, {1.5f, -132}, {2.1f, -118}, {2.4f, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.3f, 132}, {0.6f, 118}, {0.9f, 132}, {1.5f, 132}, {2.1f, 118}, {2.4f, 10}})
      .hold(kArmL, "localEulerAngles.x", -28)
      .hold(kArmR, "localEulerAngles.x", -28)
      .hold(kForeL, "localEulerAngles.z", -20)
      .hold(kForeR, "localEulerAngles.z", 20)
      .smooth(kHead, "localEulerAngles.z", {{0, -6}, {0.6f, 6}, {1.2f, -6}, {1.8f, 6}, {2.4f, 0}})
      .face("eye_smile", 100)
      .face("mouth_smile", 90)
      .blush(0.5f);
  return c.done();
}

// The right arm is up by 0.4 s, and the forearm then swings between 28 and -20 every 0.3 s. It
// straightens at 2.3 s, before the arm starts down at 2.5 s, so the wave is over before she lowers
// her hand.
ClipPtr wait03() {
  ClipMaker c("WAIT03", 3.0f, false);
  c.smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.4f, 135}, {2.5f, 135}, {3, 10}})
      .smooth(kArmR, "localEulerAngles.x", {{0, 0}, {0.4f, -40}, {2.5f, -40}, {3, 0}})
      .smooth(kForeR, "localEulerAngles.z", {{0, 0}, {0.5f, 0}, {0.8f, 28}, {1.1f, -20}, {1.4f, 28}, {1.7f, -20},
                                             {2.0f, 28}, {2.3f, 0}, {3, 0}})
      .hold(kArmL, "localEulerAngles.z", -12)
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {0.5f, -8}, {2.5f, -8}, {3, 0}})
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.4f, 0.515f}, {0.7f, 0.5f}, {3, 0.5f}})
      .face("mouth_smile", 80)
      .face("eye_smile", 45)
      .blush(0.3f);
  return c.done();
}

// One loop is two steps of 0.25 s. Legs move in opposite phase, and each arm opposes the leg on
// its side: at 0 the left leg is forward (-38) and the left arm back (40). The hips rise twice,
// once per step, and the knee bends most around the time its leg is behind her. Keep first and
// last keys equal when retiming.
ClipPtr run() {
  ClipMaker c("RUN00_F", 0.5f, true);
  c.smooth(kLegL, "localEulerAngles.x", {{0, -38}, {0.25f, 38}, {0.5f, -38}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 38}, {0.25f, -38}, {0.5f, 38}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 10}, {0.15f, 20}, {0.3f, 62}, {0.5f, 10}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 62}, {0.05f, 40}, {0.25f, 10}, {0.4f, 20}, {0.5f, 62}})
      .smooth(kArmL, "localEulerAngles.x", {{0, 40}, {0.25f, -40}, {0.5f, 40}})
      .smooth(kArmR, "localEulerAngles.x", {{0, -40}, {0.25f, 40}, {0.5f, -40}})
      .arms(-14, 14)
      .hold(kForeL, "localEulerAngles.x", -75)
      .hold(kForeR, "localEulerAngles.x", -75)
      .hold(kSpine, "localEulerAngles.x", 10)
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.125f, 0.53f}, {0.25f, 0.5f}, {0.375f, 0.53f}, {0.5f, 0.5f}})
      .face("mouth_smile", 60)
      .vowel('a', 30);
  return c.done();
}

// Crouch at 0.18 s, top at 0.62 s, landing crouch at 0.85 s. Heights are absolute, so 0.8 means
// 0.3 above the standing 0.5. In both crouches the thighs swing forward and the knees bend as the
// hips drop; in the air the left leg tucks more than the right.
ClipPtr jump() {
  ClipMaker c("JUMP01", 1.0f, false);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.18f, 0.44f}, {0.45f, 0.78f}, {0.62f, 0.8f}, {0.85f, 0.46f}, {1, 0.5f}})
      .smooth(kLegL, "localEulerAngles.x", {{0, 0}, {0.18f, -32}, {0.35f, 0}, {0.55f, -30}, {0.85f, -25}, {1, 0}})
      .smooth(kLegR, "localEulerAngles.x", {{0, 0}, {0.18f, -32}, {0.35f, 0}, {0.55f, -10}, {0.85f, -25}, {1, 0}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.18f, 60}, {0.35f, 5}, {0.55f, 70}, {0.85f, 50}, {1, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.18f, 60}, {0.35f, 5}, {0.55f, 30}, {0.85f, 50}, {1, 0}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.18f, -20}, {0.4f, -150}, {0.7f, -140}, {1, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.18f, 20}, {0.4f, 150}, {0.7f, 140}, {1, 10}})
      .smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.18f, 12}, {0.45f, -6}, {0.85f, 10}, {1, 0}})
      .face("eye_wide", 60)
      .vowel('o', 70)
      .brow("brow_up", 80);
  return c.done();
}

// Breathing is done here with the spine alone and the hips held at 0.5, in place of breathe(),
// which would also raise the hips. The small left-right differences in the limbs keep the pose
// from looking mirrored.
ClipPtr sleep() {
  ClipMaker c("Duerme", 5.0f, true);
  c.smooth(kSpine, "localEulerAngles.x", {{0, 0}, {2.5f, -2.5f}, {5, 0}})
      .smooth(kHead, "localEulerAngles.z", {{0, 12}, {2.5f, 14}, {5, 12}})
      .hold(kHips, "localPosition.y", 0.5f)
      .hold(kArmL, "localEulerAngles.z", -18)
      .hold(kArmR, "localEulerAngles.z", 16)
      .hold(kForeR, "localEulerAngles.x", -12)
      .hold(kLegL, "localEulerAngles.x", -6)
      .hold(kKneeL, "localEulerAngles.x", 12)
      .face("eye_close", 100)
      .face("mouth_smile", 20)
      .vowel('o', 12)
      .blush(0.25f);
  return c.done();
}

namespace {

// A cheeky wink with a hand by her cheek.
ClipPtr pose01() {
  ClipMaker c("POSE01", 3.0f, true);
  // The hand reaches the cheek in two parts: the right arm goes 30 out and 55 forward, then the
  // forearm folds back up by 105.
  breathe(c, 3.0f)
      .arms(-12, 30)
      .hold(kArmR, "localEulerAngles.x", -55)
      .hold(kForeR, "localEulerAngles.x", -105)
      .hold(kHead, "localEulerAngles.z", 10)
      .face("eye_wink_r", 100)
      .face("mouth_smile", 70)
      .blush(0.4f);
  return c.done();
}

// Hands on her cheeks.
ClipPtr pose02() {
  ClipMaker c("POSE02", 3.0f, true);
  // Both arms mirror each other, and the head rocks from -5 to 5 and back within the 3 s loop.
  breathe(c, 3.0f)
      .arms(-28, 28)
      .hold(kArmL, "localEulerAngles.x", -42)
      .hold(kArmR, "localEulerAngles.x", -42)
      .hold(kForeL, "localEulerAngles.x", -118)
      .hold(kForeR, "localEulerAngles.x", -118)
      .smooth(kHead, "localEulerAngles.z", {{0, -5}, {1.5f, 5}, {3, -5}})
      .face("eye_smile", 80)
      .vowel('u', 30)
      .blush(0.9f);
  return c.done();
}

// Arms open wide.
ClipPtr pose03() {
  ClipMaker c("POSE03", 3.0f, true);
  // 82 is just short of level, since an arm angle of 90 would be straight out to the side.
  breathe(c, 3.0f)
      .arms(-82, 82)
      .hold(kHead, "localEulerAngles.x", -8)
      .face("eye_wide", 40)
      .vowel('a', 45)
      .face("mouth_smile", 40)
      .brow("brow_up", 50);
  return c.done();
}

// Leaning in, hands behind her back.
ClipPtr pose04() {
  ClipMaker c("POSE04", 3.0f, true);
  // The breath is built into the lean, 15 to 13 degrees and back. breathe() would write the same
  // spine curve around 0 and clash with it.
  c.smooth(kSpine, "localEulerAngles.x", {{0, 15}, {1.5f, 13}, {3, 15}})
      .hold(kArmL, "localEulerAngles.x", 32)
      .hold(kArmR, "localEulerAngles.x", 32)
      .arms(-14, 14)
      .hold(kHead, "localEulerAngles.x", -12)
      .smooth(kHead, "localEulerAngles.z", {{0, 6}, {1.5f, 9}, {3, 6}})
      .face("mouth_smile", 60)
      .blinks({1.4f});
  return c.done();
}

// A determined little fist.
ClipPtr pose05() {
  ClipMaker c("POSE05", 3.0f, true);
  // Only the right arm makes the fist, with its forearm folded by 112; the left hangs a little out
  // with a slight bend.
  breathe(c, 3.0f)
      .arms(-24, 18)
      .hold(kArmR, "localEulerAngles.x", -50)
      .hold(kForeR, "localEulerAngles.x", -112)
      .hold(kForeL, "localEulerAngles.x", -20)
      .brow("brow_angry", 70)
      .vowel('e', 50)
      .face("mouth_smile", 20);
  return c.done();
}

}  // namespace

// The order matters: it is the sequence that "Next" and "Back" step through.
std::vector<ClipPtr> poses() { return {pose01(), pose02(), pose03(), pose04(), pose05()}; }

namespace {

// The arms trade places, one at 120 while the other is at 40, until both reach 130 at 3 s. Spine
// and head tilt opposite ways, which keeps the head nearer upright as she sways.
ClipPtr dance01() {
  ClipMaker c("DANCE01", 4.0f, false);
  c.smooth(kHips, "localPosition.x", {{0, 0}, {0.5f, 0.05f}, {1, 0}, {1.5f, -0.05f}, {2, 0}, {2.5f, 0.05f}, {3, 0}, {3.5f, -0.05f}, {4, 0}})
      .smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.25f, 0.52f}, {0.5f, 0.5f}, {0.75f, 0.52f}, {1, 0.5f}, {1.5f, 0.52f}, {2, 0.5f},
                                           {2.5f, 0.52f}, {3, 0.5f}, {3.5f, 0.52f}, {4, 0.5f}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.5f, -120}, {1, -40}, {1.5f, -120}, {2, -40}, {3, -130}, {4, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.5f, 40}, {1, 120}, {1.5f, 40}, {2, 120}, {3, 130}, {4, 10}})
      .smooth(kHead, "localEulerAngles.z", {{0, 0}, {0.5f, 8}, {1.5f, -8}, {2.5f, 8}, {3.5f, -8}, {4, 0}})
      .smooth(kSpine, "localEulerAngles.z", {{0, 0}, {0.5f, -5}, {1.5f, 5}, {2.5f, -5}, {3.5f, 5}, {4, 0}})
      .face("eye_smile", 70)
      .face("mouth_smile", 80);
  return c.done();
}

// She winds up to -10, then turns 370 degrees to 360 by 1.3 s. The curve stays at 360, which faces
// the same way as 0; a last key of 0 would spin her back.
ClipPtr spin01() {
  ClipMaker c("SPIN01", 1.6f, false);
  c.smooth(kHips, "localEulerAngles.y", {{0, 0}, {0.2f, -10}, {1.3f, 360}, {1.6f, 360}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.4f, -70}, {1.2f, -70}, {1.6f, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.4f, 70}, {1.2f, 70}, {1.6f, 10}})
      .face("eye_smile", 60)
      .vowel('a', 40);
  return c.done();
}

// The head is a child of the spine, so its 14 adds to the spine's 32 for a bow of 46 degrees, held
// from 0.5 to 1.3 s. The closed eyes are held for the whole clip, not just the bow.
ClipPtr bow01() {
  ClipMaker c("BOW01", 2.0f, false);
  c.smooth(kSpine, "localEulerAngles.x", {{0, 0}, {0.5f, 32}, {1.3f, 32}, {2, 0}})
      .smooth(kHead, "localEulerAngles.x", {{0, 0}, {0.5f, 14}, {1.3f, 14}, {2, 0}})
      .smooth(kArmL, "localEulerAngles.x", {{0, 0}, {0.5f, -25}, {1.3f, -25}, {2, 0}})
      .smooth(kArmR, "localEulerAngles.x", {{0, 0}, {0.5f, -25}, {1.3f, -25}, {2, 0}})
      .arms(-4, 4)
      .face("eye_close", 80)
      .face("mouth_smile", 60);
  return c.done();
}

// Two jumps, with crouches at 0.2 and 0.9 s and tops at 0.45 and 1.15 s. The knees bend to 40 in
// each crouch, while the arms stay up from 0.4 to 1.6 s across both jumps.
ClipPtr cheer01() {
  ClipMaker c("CHEER01", 2.0f, false);
  c.smooth(kHips, "localPosition.y", {{0, 0.5f}, {0.2f, 0.46f}, {0.45f, 0.66f}, {0.7f, 0.5f}, {0.9f, 0.46f}, {1.15f, 0.66f}, {1.4f, 0.5f}, {2, 0.5f}})
      .smooth(kArmL, "localEulerAngles.z", {{0, -10}, {0.4f, -155}, {1.6f, -155}, {2, -10}})
      .smooth(kArmR, "localEulerAngles.z", {{0, 10}, {0.4f, 155}, {1.6f, 155}, {2, 10}})
      .smooth(kKneeL, "localEulerAngles.x", {{0, 0}, {0.2f, 40}, {0.45f, 10}, {0.9f, 40}, {1.15f, 10}, {1.4f, 0}})
      .smooth(kKneeR, "localEulerAngles.x", {{0, 0}, {0.2f, 40}, {0.45f, 10}, {0.9f, 40}, {1.15f, 10}, {1.4f, 0}})
      .face("eye_smile", 100)
      .vowel('a', 80)
      .blush(0.6f);
  return c.done();
}

}  // namespace

std::vector<ClipPtr> motions() { return {dance01(), spin01(), bow01(), cheer01()}; }

namespace {

// Faces hold constant values, so the clip looks the same at whatever time it is sampled. The maker
// is a temporary: chain through to done() in one expression, because the references its methods
// return die with it.
ClipMaker faceClip(const std::string& name) { return ClipMaker(name + "@nirelle", 1.0f, false); }

}  // namespace

// Callers rely on this order, so keep it when editing. Names matter too: the dance sends
// "smile@nirelle", "wink@nirelle", "laugh@nirelle" and "surprised@nirelle" in its face events. A
// face writes only the shapes it lists and does not reset the others.
std::vector<ClipPtr> faces() {
  std::vector<ClipPtr> out;
  out.push_back(faceClip("angry").face("eye_angry", 100).brow("brow_angry", 100).face("mouth_frown", 80).done());
  out.push_back(faceClip("eat").vowel('a', 100).face("eye_smile", 30).brow("brow_up", 40).done());
  // Shares its eyes and blush with chew_e, so switching between the two moves only the mouth.
  out.push_back(faceClip("chew_u").vowel('u', 70).face("eye_smile", 65).blush(0.5f).done());
  out.push_back(faceClip("talk_a").vowel('a', 60).face("mouth_smile", 30).brow("brow_up", 30).done());
  out.push_back(faceClip("chew_e").vowel('e', 60).face("eye_smile", 65).blush(0.5f).done());
  out.push_back(faceClip("surprised").face("eye_wide", 100).vowel('o', 90).brow("brow_up", 100).done());
  out.push_back(faceClip("smile").vowel('i', 40).face("mouth_smile", 60).done());
  out.push_back(faceClip("sad").face("eye_sad", 100).brow("brow_sad", 100).face("mouth_frown", 40).vowel('e', 20).done());
  out.push_back(faceClip("laugh").face("eye_smile", 100).vowel('a', 70).face("mouth_smile", 40).blush(0.6f).done());
  // Eyes closed by 30 out of 100, so the lids droop without shutting.
  out.push_back(faceClip("rest").face("mouth_smile", 35).face("eye_close", 30).brow("brow_sad", 15).done());
  out.push_back(faceClip("wink").face("eye_wink_r", 100).face("mouth_smile", 60).blush(0.4f).done());
  out.push_back(faceClip("shy").face("eye_smile", 50).vowel('u', 30).blush(0.9f).brow("brow_sad", 40).done());
  return out;
}

// Kept apart from faces() and named directly from the shared constant, without the suffix that
// faceClip() adds.
ClipPtr eyeClose() {
  return ClipMaker(std::string(HeroineNames::kBlinkFace), 1.0f, false)
      .face("eye_close", 100)
      .face("mouth_smile", 45)
      .blush(0.5f)
      .done();
}

}  // namespace game::heroine_clips
