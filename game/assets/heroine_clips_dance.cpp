// The heroine's dance routine, authored on a grid of quarter beats. Every key has flat tangents, so each move
// eases out of one pose and lands on the next right on its beat: the body "hits" the beat, the way a dancer
// does. Eight phrases of eight counts: step-touch with claps, disco points, arms waving overhead, a spin into
// kicks, arm rolls, the points again, the wave again, and a jump into a cheer. A knee bounce runs under most
// of them. The routine loops; its end event fires on every pass (the floor pays only the first).
//
// Angles follow the heroine's rig (game/assets/heroine_clips.cpp): an arm hangs 10 degrees out (ArmL z -10,
// ArmR z +10) and rises sideways as that angle grows; limbs swing forward with a negative x angle; a knee
// bends with a positive one; the spine leans forward with a positive x; the head looks up with a negative x.
#include "game/assets/heroine_clips_dance.h"

#include <array>
#include <map>
#include <string>

#include "engine/animation/animator_controller.h"

namespace game::heroine_dance {

namespace {

// [SECTION] channels

enum Ch {
  HipX, HipY, Turn, HipTilt, SpineX, SpineZ, HeadX, HeadY, HeadZ,
  ArmLX, ArmLZ, ArmRX, ArmRZ, ForeLX, ForeLZ, ForeRX, ForeRZ,
  LegLX, LegRX, KneeLX, KneeRX, kChannels
};

struct Channel {
  const char* path;
  const char* property;
  float rest;
};

constexpr std::array<Channel, kChannels> kChannelTable = {{
    {"Hips", "localPosition.x", 0.0f},
    {"Hips", "localPosition.y", 0.5f},
    {"Hips", "localEulerAngles.y", 0.0f},
    {"Hips", "localEulerAngles.z", 0.0f},
    {"Hips/Spine", "localEulerAngles.x", 0.0f},
    {"Hips/Spine", "localEulerAngles.z", 0.0f},
    {"Hips/Spine/Head", "localEulerAngles.x", 0.0f},
    {"Hips/Spine/Head", "localEulerAngles.y", 0.0f},
    {"Hips/Spine/Head", "localEulerAngles.z", 0.0f},
    {"Hips/Spine/ArmL", "localEulerAngles.x", 0.0f},
    {"Hips/Spine/ArmL", "localEulerAngles.z", -10.0f},
    {"Hips/Spine/ArmR", "localEulerAngles.x", 0.0f},
    {"Hips/Spine/ArmR", "localEulerAngles.z", 10.0f},
    {"Hips/Spine/ArmL/ForearmL", "localEulerAngles.x", -8.0f},
    {"Hips/Spine/ArmL/ForearmL", "localEulerAngles.z", 0.0f},
    {"Hips/Spine/ArmR/ForearmR", "localEulerAngles.x", -8.0f},
    {"Hips/Spine/ArmR/ForearmR", "localEulerAngles.z", 0.0f},
    {"Hips/LegL", "localEulerAngles.x", 0.0f},
    {"Hips/LegR", "localEulerAngles.x", 0.0f},
    {"Hips/LegL/KneeL", "localEulerAngles.x", 0.0f},
    {"Hips/LegR/KneeR", "localEulerAngles.x", 0.0f},
}};

constexpr int kTicksPerBeat = 4;
constexpr int kPhraseBeats = 8;
constexpr int kTicks = kBeats * kTicksPerBeat;
constexpr float kSide = 1.0f;  // a move done to her left (+) or right (-)

// Keys on the quarter-beat grid; a later key on the same tick replaces an earlier one, so a move laid over the
// bounce wins where they meet.
class Routine {
 public:
  // `beat` counts from the start of the current phrase; fractions of a beat are fine to a quarter.
  void at(float beat, Ch ch, float value) {
    int tick = phrase_ * kPhraseBeats * kTicksPerBeat + static_cast<int>(beat * kTicksPerBeat + 0.5f);
    keys_[ch][tick] = value;
  }
  void phrase(int index) {
    phrase_ = index;
    for (int c = 0; c < kChannels; ++c) at(0, static_cast<Ch>(c), kChannelTable[c].rest);  // each leaves from rest
    at(0, Turn, turns_);
    // Her big head nods on every beat under whatever the phrase does: the clearest sign she hears the music.
    for (int b = 0; b < kPhraseBeats; ++b) at(b, HeadX, 9.0f), at(b + 0.5f, HeadX, -4.0f);
  }
  // Her body turned `degrees` from facing front (after the whole turns spun so far).
  void turn(float beat, float degrees) { at(beat, Turn, turns_ + degrees); }
  // A whole turn to her left from `from` to `to` beats.
  void spin(float from, float to) {
    turn(from, 0);
    turns_ += 360.0f;
    turn(to, 0);
  }
  void arms(float beat, float lx, float lz, float rx, float rz) {
    at(beat, ArmLX, lx), at(beat, ArmLZ, lz), at(beat, ArmRX, rx), at(beat, ArmRZ, rz);
  }
  void forearms(float beat, float lx, float rx) { at(beat, ForeLX, lx), at(beat, ForeRX, rx); }
  // A knee dip on every beat of [from, to): hips down with the thighs forward and the knees bent, feet kept on
  // the floor, and up again on the off-beat. `depth` 1 is a full dip.
  void bounce(float from, float to, float depth = 1.0f) {
    for (float b = from; b < to; b += 1.0f) {
      at(b, HipY, 0.5f - 0.045f * depth), at(b, LegLX, -25 * depth), at(b, LegRX, -25 * depth);
      at(b, KneeLX, 50 * depth), at(b, KneeRX, 50 * depth);
      at(b + 0.5f, HipY, 0.505f), at(b + 0.5f, LegLX, 0), at(b + 0.5f, LegRX, 0);
      at(b + 0.5f, KneeLX, 0), at(b + 0.5f, KneeRX, 0);
    }
  }
  void liftLeg(float beat, bool left, float height = 1.0f) {
    at(beat, left ? LegLX : LegRX, -28 * height);
    at(beat, left ? KneeLX : KneeRX, 62 * height);
  }

  std::shared_ptr<qv::AnimationClip> clip() {
    auto c = std::make_shared<qv::AnimationClip>(std::string(kState), kLength);
    c->setLooping(true);
    for (int ch = 0; ch < kChannels; ++ch) {
      auto& keys = keys_[ch];
      if (keys.empty()) continue;
      // The loop closes on the pose it opened with (the turn on a whole number of turns past it).
      keys[kTicks] = keys.begin()->second + (ch == Turn ? turns_ : 0.0f);
      qv::Curve curve;
      for (const auto& [tick, value] : keys) curve.addKey(static_cast<float>(tick) * kBeat / kTicksPerBeat, value);
      c->setCurve(kChannelTable[ch].path, kChannelTable[ch].property, std::move(curve));
    }
    return c;
  }

 private:
  int phrase_ = 0;
  float turns_ = 0.0f;  // whole turns spun so far: the turn never winds back, the loop's wrap closes it
  std::array<std::map<int, float>, kChannels> keys_;
};

// [SECTION] the moves, one phrase each

// Step to one side, bring the other foot in with a clap; four times, left and right.
void stepTouch(Routine& r) {
  for (int k = 0; k < 4; ++k) {
    float b = 2.0f * k, side = (k % 2 == 0) ? kSide : -kSide;
    r.at(b, HipX, 0.11f * side), r.at(b, HipY, 0.455f), r.at(b, HipTilt, 6 * side), r.at(b, HeadZ, -10 * side);
    r.turn(b, 14 * side);
    r.at(b, KneeLX, 45), r.at(b, KneeRX, 45), r.at(b, LegLX, -22), r.at(b, LegRX, -22);
    r.arms(b, -20, -70, -20, 70);  // open wide, elbows out
    r.forearms(b, -60, -60);
    r.at(b + 1, HipY, 0.5f), r.at(b + 1, HipTilt, 0), r.at(b + 1, HeadZ, 8 * side), r.turn(b + 1, 4 * side);
    r.at(b + 1, LegLX, 0), r.at(b + 1, LegRX, 0), r.at(b + 1, KneeLX, 0), r.at(b + 1, KneeRX, 0);
    r.liftLeg(b + 1, side < 0, 0.9f);     // the trailing foot kicks up behind the step
    r.arms(b + 1, -95, -20 + 25 * side, -95, 20 + 25 * side);  // hands meet by her cheek: the clap
    r.forearms(b + 1, -55, -55);
  }
}

// Point up across the body on one beat, down to the other hip on the next; the other arm on the second half.
void discoPoints(Routine& r) {
  r.bounce(0, 8);
  for (int b = 0; b < 8; ++b) {
    bool right = b < 4, up = b % 2 == 0;
    float s = right ? 1.0f : -1.0f;
    float pointZ = up ? 150 : 25, pointX = up ? -20 : -55, pointFore = up ? 0 : -35;
    float restZ = 18, restX = -35, restFore = -70;
    if (right) r.arms(b, restX, -restZ, pointX, pointZ), r.forearms(b, restFore, pointFore);
    else r.arms(b, pointX, -pointZ, restX, restZ), r.forearms(b, pointFore, restFore);
    r.at(b, HeadZ, (up ? -10 : 6) * s), r.at(b, HeadX, up ? -12 : 6);
    r.at(b, HipTilt, (up ? 7 : -7) * s), r.at(b, SpineZ, (up ? -9 : 6) * s), r.at(b, HipX, (up ? -0.08f : 0.08f) * s);
    r.turn(b, (up ? -18.0f : 12.0f) * s);
  }
}

// Arms spread wide like wings, one hand high and one low, see-sawing with the body from side to side while the
// hands wave on every beat.
void waveOverhead(Routine& r) {
  r.bounce(0, 8, 0.7f);
  for (int b = 0; b < 8; ++b) {
    float s = (b / 2) % 2 == 0 ? kSide : -kSide, wave = b % 2 == 0 ? 30.0f : -30.0f;
    r.arms(b, -15, -95 - 35 * s, -15, 95 - 35 * s);
    r.forearms(b, -15, -15);
    r.at(b, ForeLZ, wave), r.at(b, ForeRZ, wave);
    if (b % 2 == 0)
      r.at(b, SpineZ, 14 * s), r.at(b, HipX, -0.09f * s), r.at(b, HipTilt, -7 * s), r.at(b, HeadZ, 12 * s), r.turn(b, 10 * s);
  }
  r.at(7.5f, ForeLZ, 0), r.at(7.5f, ForeRZ, 0);
}

// Gather in, spin a whole turn with the arms out, land with hands on hips; then four kicks with marching arms.
void spinAndKicks(Routine& r) {
  r.at(0.5f, HipY, 0.46f), r.at(0.5f, KneeLX, 40), r.at(0.5f, KneeRX, 40), r.at(0.5f, LegLX, -18), r.at(0.5f, LegRX, -18);
  r.arms(0.5f, -60, -30, -60, 30), r.forearms(0.5f, -95, -95);
  r.spin(1, 3);
  r.at(2, HipY, 0.52f), r.at(2, KneeLX, 0), r.at(2, KneeRX, 0), r.at(2, LegLX, 0), r.at(2, LegRX, 0);
  r.arms(2, 0, -85, 0, 85), r.forearms(2, 0, 0), r.at(2, HeadX, -8);
  r.at(3, HipY, 0.48f), r.at(3, KneeLX, 20), r.at(3, KneeRX, 20), r.at(3, LegLX, -10), r.at(3, LegRX, -10);
  r.arms(3, 20, -48, 20, 48), r.forearms(3, -100, -100), r.at(3, HeadZ, 10), r.at(3, HeadX, 0);  // hands on hips
  r.at(3.5f, HipY, 0.5f), r.at(3.5f, KneeLX, 0), r.at(3.5f, KneeRX, 0), r.at(3.5f, LegLX, 0), r.at(3.5f, LegRX, 0);
  for (int k = 0; k < 4; ++k) {
    float b = 4.0f + k;
    bool left = k % 2 == 0;
    r.at(b, left ? LegLX : LegRX, -55), r.at(b, left ? KneeLX : KneeRX, 8);
    r.at(b, left ? LegRX : LegLX, -8), r.at(b, left ? KneeRX : KneeLX, 18), r.at(b, HipY, 0.485f);
    r.at(b + 0.5f, LegLX, 0), r.at(b + 0.5f, LegRX, 0), r.at(b + 0.5f, KneeLX, 0), r.at(b + 0.5f, KneeRX, 0);
    r.at(b + 0.5f, HipY, 0.5f);
    r.arms(b, left ? 45 : -60, -18, left ? -60 : 45, 18);  // the arm opposite the kick swings forward
    r.forearms(b, left ? -20 : -85, left ? -85 : -20);
    r.at(b, SpineX, -5), r.at(b, HeadZ, left ? 8 : -8), r.turn(b, left ? 15.0f : -15.0f);
  }
}

// Forearms rolling round each other in front of her while the hips sway and the head bobs.
void armRolls(Routine& r) {
  r.bounce(0, 8, 0.5f);
  for (int q = 0; q < 32; ++q) {
    float b = q * 0.25f;
    bool high = q % 2 == 0;
    r.arms(b, -62, -14, -62, 14);
    r.forearms(b, high ? -75 : -110, high ? -110 : -75);
  }
  for (int b = 0; b < 8; b += 2) {
    float s = (b / 2) % 2 == 0 ? kSide : -kSide;
    r.at(b, HipX, 0.09f * s), r.at(b, HipTilt, 8 * s), r.at(b, SpineZ, -7 * s), r.at(b, HeadY, 15 * s);
    r.turn(b, 25 * s);
  }
  r.arms(7.75f, -30, -12, -30, 12);
}

// Claps over her head, a crouch, a jump with her arms in a V, and the cheer she ends on.
void jumpAndCheer(Routine& r) {
  r.bounce(0, 4);
  for (int b = 0; b < 4; ++b) {
    bool clap = b % 2 == 1;
    r.arms(b, -8, clap ? -172 : -140, -8, clap ? 172 : 140);
    r.forearms(b, 0, 0);
    r.at(b, ForeLZ, clap ? -10.0f : 20.0f), r.at(b, ForeRZ, clap ? 10.0f : -20.0f);
    r.at(b, HeadX, -8);
  }
  r.at(4, ForeLZ, 0), r.at(4, ForeRZ, 0);
  r.at(4, HipY, 0.44f), r.at(4, LegLX, -32), r.at(4, LegRX, -32), r.at(4, KneeLX, 62), r.at(4, KneeRX, 62);
  r.arms(4, -40, -25, -40, 25), r.forearms(4, -60, -60), r.at(4, SpineX, 14), r.at(4, HeadX, 4);
  r.at(5, HipY, 0.74f), r.at(5, LegLX, -20), r.at(5, LegRX, -8), r.at(5, KneeLX, 55), r.at(5, KneeRX, 30);
  r.arms(5, -10, -150, -10, 150), r.forearms(5, 0, 0), r.at(5, SpineX, -6), r.at(5, HeadX, -12);
  r.at(6, HipY, 0.45f), r.at(6, LegLX, -28), r.at(6, LegRX, -28), r.at(6, KneeLX, 55), r.at(6, KneeRX, 55);
  r.at(6, SpineX, 10);
  r.at(7, HipY, 0.5f), r.at(7, LegLX, 0), r.at(7, LegRX, 0), r.at(7, KneeLX, 0), r.at(7, KneeRX, 0);
  r.arms(7, -15, -140, -15, 140), r.at(7, SpineX, -4), r.at(7, HeadZ, 8), r.at(7, HeadX, -6);
}

const std::vector<int> kButtonBeats = {
    4,  6,                        // step-touch: two to start on
    8,  10, 12, 14,               // points
    16, 18, 20, 22,               // wave
    24, 26, 28, 29, 30,           // spin and kicks: one off the even beats
    32, 34, 36, 38,               // rolls
    40, 42, 44, 45, 46,           // points again
    48, 50, 52, 54,               // wave again
    56, 58, 60,                   // the jump; the cheer carries none
};

// The face she makes as each phrase starts.
constexpr std::array<const char*, 8> kPhraseFaces = {"smile@nirelle",     "wink@nirelle",  "laugh@nirelle",
                                                     "surprised@nirelle", "smile@nirelle", "wink@nirelle",
                                                     "laugh@nirelle",     "laugh@nirelle"};

}  // namespace

const std::vector<int>& beatsWithButtons() { return kButtonBeats; }

std::shared_ptr<qv::AnimationClip> clip() {
  using Move = void (*)(Routine&);
  const Move phrases[] = {stepTouch, discoPoints, waveOverhead, spinAndKicks, armRolls, discoPoints, waveOverhead,
                          jumpAndCheer};
  Routine r;
  for (int p = 0; p < 8; ++p) {
    r.phrase(p);
    phrases[p](r);
  }
  std::shared_ptr<qv::AnimationClip> c = r.clip();
  for (int beat : kButtonBeats) c->addEvent(static_cast<float>(beat) * kBeat, std::string(kBeatEvent), beat);
  for (size_t p = 0; p < kPhraseFaces.size(); ++p)
    c->addEvent(static_cast<float>(p * kPhraseBeats) * kBeat + 0.01f, std::string(kFaceEvent), std::string(kPhraseFaces[p]));
  c->addEvent(static_cast<float>(kBeats - 1) * kBeat, std::string(kEndEvent));
  return c;
}

void addStates(qv::AnimatorController& controller) { controller.layer(0).addState(std::string(kState), clip()); }

}  // namespace game::heroine_dance
