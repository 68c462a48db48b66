// The heroine's state machine: the base layer (idles, greeting, run, jump, motions and the pose chain that
// "Next" and "Back" walk) and the face layer (expressions over the body, weight 0 until a face is shown).
#include <string>

#include "engine/animation/animator_controller.h"
#include "game/assets/heroine_clips.h"
#include "game/assets/heroine_clips_dance.h"
#include "game/assets/heroine_clips_jump.h"
#include "game/assets/heroine_clips_pairs.h"
#include "game/assets/heroine_clips_sword.h"
#include "game/assets/heroine_parts.h"

namespace game {

namespace {

constexpr float kPoseFade = 0.25f;
constexpr float kReturnFade = 0.3f;

const std::vector<std::string_view> kPoseChain = {"WAIT00", "POSE01", "POSE02", "POSE03", "POSE04", "POSE05"};

void addPoseChain(qv::AnimatorLayer& base) {
  size_t n = kPoseChain.size();
  for (size_t i = 0; i < n; ++i) {
    std::string from(kPoseChain[i]), next(kPoseChain[(i + 1) % n]), back(kPoseChain[(i + n - 1) % n]);
    base.addTransition(from, next).whenTrue("Next").fadeSeconds(kPoseFade);
    base.addTransition(from, back).whenTrue("Back").fadeSeconds(kPoseFade);
  }
  // The other idles join the chain at its first pose.
  for (const char* idle : {"WAIT01", "WAIT02", "WAIT03"}) {
    base.addTransition(idle, std::string(kPoseChain[1])).whenTrue("Next").fadeSeconds(kPoseFade);
    base.addTransition(idle, std::string(kPoseChain[n - 1])).whenTrue("Back").fadeSeconds(kPoseFade);
  }
}

void addBaseLayer(qv::AnimatorLayer& base) {
  namespace hc = heroine_clips;
  base.addState("WAIT00", hc::wait00());
  base.addState("WAIT01", hc::wait01());
  base.addState("WAIT02", hc::wait02());
  base.addState("WAIT03", hc::wait03());
  base.addState("RUN00_F", hc::run());
  base.addState("JUMP01", hc::jump());
  base.addState("Duerme", hc::sleep());  // asleep in the bedroom; nothing leads out of it
  addJumpGameStates(base);
  for (const auto& c : hc::poses()) base.addState(c->name(), c);
  std::vector<std::string> once = {"WAIT01", "WAIT02", "WAIT03", "JUMP01"};
  for (const auto& c : hc::motions()) {
    base.addState(c->name(), c);
    once.push_back(c->name());
  }
  // Played-once states settle back into the breathing idle.
  for (const std::string& s : once) base.addTransition(s, "WAIT00").exitTime(1.0f).fadeSeconds(kReturnFade);
  addPoseChain(base);
  base.setDefaultState("WAIT03");
}

void addFaceLayer(qv::AnimatorController& c) {
  qv::AnimatorLayer& face = c.addLayer(std::string(HeroineNames::kFaceLayer), 0.0f);
  for (const auto& clip : heroine_clips::faces()) face.addState(clip->name(), clip);
  face.addState(std::string(HeroineNames::kBlinkFace), heroine_clips::eyeClose());
  face.setDefaultState("rest@nirelle");
}

}  // namespace

std::shared_ptr<qv::AnimatorController> buildHeroineController() {
  auto c = std::make_shared<qv::AnimatorController>();
  c->addBool("Next");
  c->addBool("Back");
  c->addInt("MotionIndex", 10);
  addBaseLayer(c->layer(0));
  addPairsStates(*c);
  heroine_dance::addStates(*c);  // the dance floor's routine
  addSwordStates(c->layer(0));  // last: a "Jump" or "DAMAGED00" another game added is kept
  addFaceLayer(*c);
  return c;
}

const std::vector<std::string_view>& heroinePoseChain() { return kPoseChain; }

std::vector<std::shared_ptr<const qv::AnimationClip>> heroineMotionClips(const qv::AnimatorController& c) {
  std::vector<std::shared_ptr<const qv::AnimationClip>> out;
  for (const char* name : {"WAIT00", "DANCE01", "SPIN01", "BOW01", "CHEER01", "JUMP01"}) {
    int i = c.layer(0).stateIndex(name);
    if (i >= 0) out.push_back(c.layer(0).states()[static_cast<size_t>(i)].clip);
  }
  return out;
}

}  // namespace game
