// The Animator: default states, parameters and transitions, switching at once, cross-fades, layers, bad names.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qv::test {
namespace {

using Map = std::map<std::string, float, std::less<>>;

// A pose clip: the body at height y, the mouth at `mouth`.
std::shared_ptr<AnimationClip> pose(const std::string& name, float y, float length = 1.0f, float mouth = 20.0f) {
  // Constant curves make the result depend on the state and its weight, not on the time. The
  // mouth's 20 differs from its rest value of 0, so a test can tell the base layer's mouth from an
  // unanimated one.
  return makeClip(name, length,
                  {{"Body", "localPosition.y", Curve::constant(0, length, y)},
                   {"Face", "blendShape.mouth_a", Curve::constant(0, length, mouth)}});
}

// The base layer's pose states stand at different heights, so the body's y names the state shown
// or the mix of two. Its transitions are given no fade and switch within a frame. The face layer
// starts at weight 0 and stays invisible until a test raises it.
std::shared_ptr<AnimatorController> heroineController() {
  auto c = std::make_shared<AnimatorController>();
  c->addBool("Next");
  c->addBool("Back");
  c->addBool("Stop");
  c->addInt("MotionIndex");
  c->addFloat("Speed");
  c->addTrigger("Jump");
  AnimatorLayer& base = c->layer(0);
  // Added first, which makes it the default state. It lasts 2 s where the others last 1 s, so a
  // fade given as a fraction shows whose length was used.
  base.addState("WAIT00", pose("wait00", 0, 2.0f));
  base.addState("WAIT01", pose("wait01", 1));
  base.addState("WAIT02", pose("wait02", 2));
  base.addState("WAIT03", pose("wait03", 3)).tag = "Idle";
  base.addState("GREET", pose("greet", 5));
  base.addState("JUMP01", pose("jump", 8));
  // This clip animates x but neither y nor the mouth, which lets a test see what happens to
  // properties that a state leaves out.
  auto run = makeClip("run", 1.0f, {{"Body", "localPosition.x", Curve::linear(0, 0, 1, 1)}}, WrapMode::Loop);
  base.addState("RUN00_F", run);
  base.addTransition("WAIT00", "WAIT01").whenTrue("Next");
  base.addTransition("WAIT01", "WAIT02").whenTrue("Next");
  base.addTransition("WAIT02", "WAIT03").whenTrue("Next");
  base.addTransition("WAIT01", "WAIT00").whenTrue("Back");
  base.addAnyStateTransition("JUMP01").whenTrigger("Jump");
  base.addAnyStateTransition("RUN00_F").whenGreater("Speed", 0.5f);
  // No condition besides the exit time: the greeting leaves by itself after one whole pass.
  base.addTransition("GREET", "WAIT03").exitTime(1.0f);
  base.addTransition("RUN00_F", "WAIT00").exitTime(0.5f).whenTrue("Stop");

  AnimatorLayer& face = c->addLayer("Face", 0.0f);
  // A state without a clip is allowed; it has length 0 and animates nothing.
  face.addState("neutral", nullptr);
  face.addState("smile", makeClip("smile", 1.0f, {{"Face", "blendShape.mouth_a", Curve::constant(0, 1, 100)}}));
  face.addState("eye_close@nirelle",
                makeClip("eyes", 1.0f, {{"Face", "blendShape.eyes", Curve::constant(0, 1, 1)}}));
  return c;
}

// A hero with the two children that the clips name by path. The Animator is added before those
// children exist, so the paths have to be looked up later than that.
struct AnimatorFixture : ::testing::Test {
  AnimWorld aw;
  std::shared_ptr<AnimatorController> controller = heroineController();
  GameObject* hero = nullptr;
  GameObject* body = nullptr;
  FakeMaterial* face = nullptr;
  Animator* anim = nullptr;

  void SetUp() override {
    aw.w.load("t", [&](Scene& s) {
      hero = &s.create("nirelle");
      anim = &hero->add<Animator>(controller);
      body = &s.create("Body", hero);
      // The material refuses names it was not given, so both blend shapes that the clips drive
      // must be listed here.
      face = &s.create("Face", hero).add<FakeMaterial>(Map{{"blendShape.mouth_a", 0.0f}, {"blendShape.eyes", 0.0f}});
    });
  }
  float y() const { return body->transform().localPosition().y; }
  float mouth() const { return face->value("blendShape.mouth_a"); }
};

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndPlaySwitchesAtOnce) {
  EXPECT_EQ(anim->currentState(0), "WAIT00");
  aw.w.step(1);
  EXPECT_EQ(y(), 0.0f);
  anim->play("WAIT03");
  EXPECT_EQ(anim->currentState(0), "WAIT03") << "the switch is visible to queries at once";
  EXPECT_FALSE(anim->isInTransition(0));
  aw.w.step(1);
  EXPECT_EQ(y(), 3.0f);
  EXPECT_TRUE(anim->isInState(0, "WAIT03"));
  EXPECT_TRUE(anim->isTag(0, "Idle"));

  // Playing the current state again without a time carries on; with a time it restarts there.
  aw.w.step(20);
  // The time is read rather than written as a number because the point is only that the second
  // play() leaves it unchanged.
  float t = anim->normalizedTime(0);
  anim->play("WAIT03");
  EXPECT_FLOAT_EQ(anim->normalizedTime(0), t);
  anim->play("WAIT03", 0, 0.25f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(0), 0.25f);
  // A cross-fade of 0 is a switch at once.
  anim->crossFade("WAIT01", 0.0f);
  EXPECT_EQ(anim->currentState(0), "WAIT01");
  EXPECT_FALSE(anim->isInTransition(0));
}

// The flag stays set for the whole frame, and the next link of the chain waits for the same flag,
// so a layer may take just one transition per frame; otherwise the first step would run through to
// WAIT03.
TEST_F(AnimatorFixture, BoolParametersWalkThePoseChain) {
  // The pose button's pattern: set "Next", wait until the state changes, clear it.
  const char* chain[] = {"WAIT01", "WAIT02", "WAIT03"};
  aw.w.step(1);
  for (const char* expected : chain) {
    std::string before = anim->currentState(0);
    anim->setBool("Next", true);
    EXPECT_TRUE(anim->getBool("Next"));
    aw.w.step(1);
    EXPECT_EQ(anim->currentState(0), expected);
    EXPECT_NE(anim->currentState(0), before);
    anim->setBool("Next", false);
    aw.w.step(5);
    EXPECT_EQ(anim->currentState(0), expected) << "nothing moves once the flag is cleared";
  }
  EXPECT_EQ(y(), 3.0f);
  // WAIT01 is the state with a way back; "Back" does nothing in WAIT03.
  anim->play("WAIT01");
  anim->setBool("Back", true);
  aw.w.step(1);
  EXPECT_EQ(anim->currentState(0), "WAIT00");
}

TEST_F(AnimatorFixture, TriggersAreConsumedByTheTransitionTheyFire) {
  aw.w.step(1);
  anim->setTrigger("Jump");
  // A trigger reads as a bool that stays true until a transition uses it or resetTrigger() clears
  // it.
  EXPECT_TRUE(anim->getBool("Jump"));
  aw.w.step(1);
  EXPECT_EQ(anim->currentState(0), "JUMP01");
  EXPECT_FALSE(anim->getBool("Jump"));
  // The jump can start from any state, so a trigger that was still set would leave WAIT00 again
  // within these frames.
  anim->play("WAIT00");
  aw.w.step(3);
  EXPECT_EQ(anim->currentState(0), "WAIT00") << "a consumed trigger does not fire again";

  anim->setTrigger("Jump");
  anim->resetTrigger("Jump");
  aw.w.step(1);
  EXPECT_EQ(anim->currentState(0), "WAIT00");
}

TEST_F(AnimatorFixture, ExitTimesWaitForTheSourceState) {
  anim->play("GREET");
  // Half of the 1 s greeting; the 31 frames that follow end one frame past the whole pass.
  aw.w.step(30);
  EXPECT_EQ(anim->currentState(0), "GREET");
  aw.w.step(31);
  EXPECT_EQ(anim->currentState(0), "WAIT03") << "left once a whole pass of the greeting played";

  // A looping state with an exit time below 1 leaves at that point of a pass, not before.
  anim->play("RUN00_F");
  aw.w.step(6);  // 0.1 of a pass
  anim->setBool("Stop", true);
  aw.w.step(12);  // 0.3
  EXPECT_EQ(anim->currentState(0), "RUN00_F");
  aw.w.step(13);  // past 0.5
  EXPECT_EQ(anim->currentState(0), "WAIT00");

  // ... and the next pass if the condition comes late.
  anim->setBool("Stop", false);
  anim->play("RUN00_F");
  aw.w.step(42);  // 0.7
  // Set at 0.7, after this pass's exit point. Merely comparing the time with 0.5 would leave at
  // once; the state has to wait for 1.5, so it is still there at 1.2 and gone at 1.6.
  anim->setBool("Stop", true);
  aw.w.step(30);  // 1.2
  EXPECT_EQ(anim->currentState(0), "RUN00_F");
  aw.w.step(24);  // 1.6
  EXPECT_EQ(anim->currentState(0), "WAIT00");
}

TEST_F(AnimatorFixture, FloatParametersAndAnyStateTransitions) {
  anim->play("WAIT02");
  anim->setFloat("Speed", 0.4f);
  aw.w.step(2);
  EXPECT_EQ(anim->currentState(0), "WAIT02");
  // The parameter stays above 0.5 from here on, so the condition holds in every later frame too.
  // Restarting the run each time would pin its time near 0.
  anim->setFloat("Speed", 0.9f);
  aw.w.step(1);
  EXPECT_EQ(anim->currentState(0), "RUN00_F");
  float t = anim->normalizedTime(0);
  aw.w.step(3);
  EXPECT_GT(anim->normalizedTime(0), t) << "an any-state transition does not restart its own target";
  EXPECT_FLOAT_EQ(anim->getFloat("Speed"), 0.9f);
}

TEST_F(AnimatorFixture, CrossFadeTakesAFractionOfTheCurrentStateAndBlendsLinearly) {
  aw.w.step(1);
  // WAIT00 lasts 2 s, so a quarter of it is a 0.5 s fade from height 0 to height 2.
  anim->crossFade("WAIT02", 0.25f);
  EXPECT_TRUE(anim->isInTransition(0));
  EXPECT_EQ(anim->currentState(0), "WAIT00");
  EXPECT_EQ(anim->nextState(0), "WAIT02");
  // 15 of the 30 frames. Until the fade ends the source remains the current state and the
  // destination is the next one.
  aw.w.step(15);
  EXPECT_NEAR(y(), 1.0f, 1e-4f) << "half-way through the fade, half-way between the poses";
  EXPECT_TRUE(anim->isInTransition(0));
  EXPECT_NEAR(anim->nextStateInfo(0).normalizedTime, 0.25f, 1e-4f) << "the destination plays during the fade";
  // 31 frames since the fade began, one more than it needs; then the destination becomes the
  // current state and there is no next one.
  aw.w.step(16);
  EXPECT_FALSE(anim->isInTransition(0));
  EXPECT_EQ(anim->currentState(0), "WAIT02");
  EXPECT_EQ(anim->nextState(0), "");
  EXPECT_EQ(y(), 2.0f);

  // Fading into the state already playing is left alone; with a time it fades into a fresh pass of it.
  anim->crossFade("WAIT02", 0.5f);
  EXPECT_FALSE(anim->isInTransition(0));
  anim->crossFade("WAIT02", 0.5f, 0, 0.0f);
  EXPECT_TRUE(anim->isInTransition(0));
}

TEST_F(AnimatorFixture, InterruptingAFadeStartsFromThePoseShown) {
  aw.w.step(1);
  anim->crossFade("WAIT02", 0.25f);  // 0 -> 2 over 0.5 s
  aw.w.step(15);
  ASSERT_NEAR(y(), 1.0f, 1e-4f);
  // The length is in seconds here, so it does not depend on which state is being left. The first
  // frame covers 1/30 of the way from 1 to 3, about 1.067; starting from WAIT00's pose would show
  // 0.1 and from WAIT02's about 2.03.
  anim->crossFadeInFixedTime("WAIT03", 0.5f);  // from the 1 shown now to 3
  aw.w.step(1);
  EXPECT_NEAR(y(), 1.0f + 2.0f / 30.0f, 1e-3f) << "no jump at the interruption";
  aw.w.step(14);
  EXPECT_NEAR(y(), 2.0f, 1e-3f);
  // Frame 31 of the new fade, one past its end.
  aw.w.step(16);
  EXPECT_EQ(anim->currentState(0), "WAIT03");
  EXPECT_EQ(y(), 3.0f);
}

// The mouth goes from the base pose's 20 to the smile's 100 by the layer's weight, so 0.5 gives 20
// + 0.5 * 80 = 60. The rows with -3 and 7 must look like 0 and 1.
TEST_F(AnimatorFixture, FaceLayerWeightLaysTheFaceOverTheBase) {
  anim->play("smile", 1);
  struct Case {
    float weight, mouth;
  } cases[] = {{0.0f, 20.0f}, {0.5f, 60.0f}, {1.0f, 100.0f}, {-3.0f, 20.0f}, {7.0f, 100.0f}};
  for (const auto& k : cases) {
    anim->setLayerWeight(1, k.weight);
    aw.w.step(1);
    EXPECT_NEAR(mouth(), k.mouth, 1e-4f) << "weight " << k.weight;
  }
  EXPECT_EQ(anim->getLayerWeight(1), 1.0f) << "weights are clamped to 0..1";
  EXPECT_EQ(anim->layerIndex("Face"), 1);
  EXPECT_EQ(anim->layerName(1), "Face");
  EXPECT_EQ(anim->layerIndex("Nope"), -1);
  // A face state that does not animate the mouth shows the rest mouth (0), as every state does.
  anim->play("neutral", 1);
  // The layer is still at weight 1 from the last row, so its rest value covers the base layer's 20
  // instead of letting it through.
  aw.w.step(1);
  EXPECT_NEAR(mouth(), 0.0f, 1e-4f);
  // The listening face: weight 1 and a fade of 0.3 of the neutral face's length... which is 0: of the
  // destination's instead (1 s), so 0.3 s to close the eyes.
  anim->crossFade("eye_close@nirelle", 0.3f, 1);
  // 9 of the 18 frames that 0.3 s takes, so the eyes are half closed; 10 more end the fade.
  aw.w.step(9);
  EXPECT_NEAR(face->value("blendShape.eyes"), 0.5f, 1e-3f);
  aw.w.step(10);
  EXPECT_EQ(anim->currentState(1), "eye_close@nirelle");
}

TEST_F(AnimatorFixture, PropertiesAStateDoesNotAnimateReturnToTheirRestValue) {
  // Set before the first frame, because that is when the animator notes the values it will return
  // to.
  body->transform().setLocalPosition({0, 0, 0});
  anim->play("RUN00_F");
  aw.w.step(30);
  EXPECT_NEAR(body->transform().localPosition().x, 0.5f, 1e-4f);
  anim->play("WAIT01");
  aw.w.step(1);
  EXPECT_EQ(body->transform().localPosition().x, 0.0f) << "x was 0 when the animator first ran";
  EXPECT_EQ(y(), 1.0f);
}

// The hat's rest value cannot be noted when the animator first runs, because there is no hat yet.
// It has to be taken from the hat once it is there, before "proud" writes 2 over the scale of 1.
TEST(AnimatorRest, AChildThatAppearsLaterKeepsItsOwnRestValues) {
  AnimWorld aw;
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).addState("plain", holdClip("plain", "", "localPosition.x", 0.0f));
  c->layer(0).addState("proud", holdClip("proud", "Hat", "localScale.x", 2.0f));
  Animator* anim = nullptr;
  GameObject* hero = nullptr;
  aw.w.load("t", [&](Scene& s) {
    hero = &s.create("hero");
    anim = &hero->add<Animator>(c);
  });
  aw.w.step(2);
  // The clip finds the hat by its name and its place under the hero, so both must match the path
  // "Hat".
  GameObject& hat = aw.w.engine.scene()->create("Hat", hero);  // bought in the shop after the animator ran
  aw.w.step(2);
  EXPECT_EQ(hat.transform().localScale().x, 1.0f);
  anim->play("proud");
  aw.w.step(1);
  EXPECT_EQ(hat.transform().localScale().x, 2.0f);
  anim->play("plain");
  aw.w.step(1);
  EXPECT_EQ(hat.transform().localScale().x, 1.0f);
}

// The layer adds weight * (1.5 - 1) to the base layer's 2, which gives 2.5, 2.25 and 2 for the
// three weights. Adding the clip's value itself would give 3.5 at full weight.
TEST(AnimatorLayers, AdditiveLayersAddTheirDifferenceFromRest) {
  AnimWorld aw;
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).addState("stand", holdClip("stand", "", "localPosition.y", 2.0f));
  AnimatorLayer& breath = c->addLayer("Breath", 1.0f, LayerBlending::Additive);
  breath.addState("in", holdClip("in", "", "localPosition.y", 1.5f));
  GameObject* obj = nullptr;
  Animator* anim = nullptr;
  aw.w.load("t", [&](Scene& s) {
    obj = &s.create("o");
    obj->transform().setLocalPosition({0, 1, 0});  // rest y = 1, so the breath adds 0.5
    anim = &obj->add<Animator>(c);
  });
  for (auto [w, expected] : {std::pair{1.0f, 2.5f}, {0.5f, 2.25f}, {0.0f, 2.0f}}) {
    anim->setLayerWeight(1, w);
    aw.w.step(1);
    EXPECT_NEAR(obj->transform().localPosition().y, expected, 1e-5f) << "weight " << w;
  }
}

// Every kind of condition, one transition A -> B per case.
TEST(AnimatorConditions, EachModeOnItsParameterType) {
  // Threshold and value are floats for the three parameter types: a bool is true when the value is
  // not 0, and an int is cast. The bool rows leave the threshold at 0 because If and IfNot do not
  // need one. The rows with value equal to threshold show that Greater and Less are strict.
  struct Case {
    const char* name;
    ParameterType type;
    ConditionMode mode;
    float threshold;
    float value;
    bool taken;
  } cases[] = {
      {"b", ParameterType::Bool, ConditionMode::If, 0, 1, true},
      {"b", ParameterType::Bool, ConditionMode::If, 0, 0, false},
      {"b", ParameterType::Bool, ConditionMode::IfNot, 0, 0, true},
      {"b", ParameterType::Bool, ConditionMode::IfNot, 0, 1, false},
      {"i", ParameterType::Int, ConditionMode::Equals, 3, 3, true},
      {"i", ParameterType::Int, ConditionMode::Equals, 3, 4, false},
      {"i", ParameterType::Int, ConditionMode::NotEqual, 3, 4, true},
      {"i", ParameterType::Int, ConditionMode::NotEqual, 3, 3, false},
      {"i", ParameterType::Int, ConditionMode::Greater, 5, 6, true},
      {"i", ParameterType::Int, ConditionMode::Greater, 5, 5, false},
      {"i", ParameterType::Int, ConditionMode::Less, 1, 0, true},
      {"i", ParameterType::Int, ConditionMode::Less, 1, 1, false},
      {"f", ParameterType::Float, ConditionMode::Greater, 0.5f, 0.51f, true},
      {"f", ParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
      {"f", ParameterType::Float, ConditionMode::Less, -1, -1.5f, true},
      {"f", ParameterType::Float, ConditionMode::Less, -1, 0, false},
  };
  // A new world and controller per row, so no parameter or state carries over from the row before.
  for (const auto& k : cases) {
    AnimWorld aw;
    auto c = std::make_shared<AnimatorController>();
    if (k.type == ParameterType::Bool) c->addBool("p");
    if (k.type == ParameterType::Int) c->addInt("p");
    if (k.type == ParameterType::Float) c->addFloat("p");
    c->layer(0).addState("A", holdClip("a", "", "localPosition.x", 0));
    c->layer(0).addState("B", holdClip("b", "", "localPosition.x", 1));
    c->layer(0).addTransition("A", "B").when("p", k.mode, k.threshold);
    Animator* anim = nullptr;
    aw.w.load("t", [&](Scene& s) { anim = &s.create("o").add<Animator>(c); });
    // Values are set on the Animator, after loading; the controller holds just the definitions,
    // which several animators can share.
    if (k.type == ParameterType::Bool) anim->setBool("p", k.value != 0);
    if (k.type == ParameterType::Int) anim->setInteger("p", static_cast<int>(k.value));
    if (k.type == ParameterType::Float) anim->setFloat("p", k.value);
    aw.w.step(1);
    EXPECT_EQ(anim->currentState(0), k.taken ? "B" : "A")
        << k.name << " mode " << static_cast<int>(k.mode) << " threshold " << k.threshold << " value " << k.value;
  }
}

TEST_F(AnimatorFixture, StateInfoAndSpeeds) {
  anim->play("RUN00_F");
  // 90 frames are one and a half passes: the time reads 1.5, while the pose uses the part within
  // the pass, so x is 0.5.
  aw.w.step(90);
  AnimatorStateInfo info = anim->currentStateInfo(0);
  EXPECT_TRUE(info.valid);
  EXPECT_EQ(info.name, "RUN00_F");
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4f) << "normalised time counts the passes";
  EXPECT_NEAR(body->transform().localPosition().x, 0.5f, 1e-4f);
  anim->setSpeed(2.0f);
  // At double speed 15 frames add 0.5 s, which takes the time from 1.5 to 2.
  aw.w.step(15);
  EXPECT_NEAR(anim->normalizedTime(0), 2.0f, 1e-4f);
  // A layer that does not exist and a fade that is not running both give an info marked invalid
  // rather than an error.
  EXPECT_FALSE(anim->currentStateInfo(5).valid);
  EXPECT_FALSE(anim->nextStateInfo(0).valid);
  EXPECT_TRUE(anim->hasState(Animator::kAnyLayer, "smile"));
  EXPECT_FALSE(anim->hasState(0, "smile"));
  EXPECT_TRUE(anim->hasState(1, "smile"));
}

TEST_F(AnimatorFixture, BadNamesChangeNothingAndSayWhy) {
  aw.w.step(1);
  anim->play("WAIT02");
  // Set before the bad calls but without a step, so the transition it allows is still waiting at
  // the end of the test.
  anim->setBool("Next", true);
  anim->play("NOPE");
  anim->crossFade("NOPE", 0.2f);
  anim->play("WAIT01", 7);
  anim->play("smile", 0);  // in the face layer, not the base
  EXPECT_EQ(anim->currentState(0), "WAIT02");
  EXPECT_FALSE(anim->isInTransition(0));
  // Unlike a wrong parameter name, a wrong state name is reported on each call: once for play()
  // and once for crossFade().
  EXPECT_EQ(aw.logCount("no state \"NOPE\""), 2);
  EXPECT_EQ(aw.logCount("no layer 7"), 1);
  EXPECT_EQ(aw.logCount("no state \"smile\" in layer 0"), 1);

  anim->setBool("Nope", true);
  anim->setBool("Nope", true);
  EXPECT_FALSE(anim->getBool("Nope"));
  EXPECT_EQ(aw.logCount("no parameter \"Nope\""), 1) << "a wrong parameter name is reported once";
  // "Next" is a bool, so both writes are refused and share one report. Reading it as an int gives
  // 0 although the bool is true.
  anim->setInteger("Next", 5);
  anim->setInteger("Next", 6);
  EXPECT_TRUE(anim->getBool("Next")) << "a parameter of another type keeps its value";
  EXPECT_EQ(aw.logCount("parameter \"Next\" is a bool, used as int"), 1);
  EXPECT_EQ(anim->getInteger("Next"), 0);
  // A value that is not finite is refused and the old one kept, here 0; the speed below likewise
  // stays at 1.
  anim->setFloat("Speed", NAN);
  EXPECT_EQ(anim->getFloat("Speed"), 0.0f);
  anim->setLayerWeight(9, 1.0f);
  EXPECT_EQ(anim->getLayerWeight(9), 0.0f);
  EXPECT_TRUE(aw.w.engine.log().contains("no layer 9"));
  anim->setSpeed(INFINITY);
  EXPECT_EQ(anim->speed(), 1.0f);
  // "Next" is still true, so WAIT02 moves on. WAIT03 has no transition on that flag, which is why
  // the second frame changes nothing.
  aw.w.step(2);
  EXPECT_EQ(anim->currentState(0), "WAIT03") << "the good parameter still works";
}

// Time, speed and fade length are pushed close to or far along the float range, where a sum or
// product could become infinite. The pose and the reported time must stay finite.
TEST_F(AnimatorFixture, AbsurdNumbersStayHarmless) {
  anim->play("RUN00_F", 0, 1e38f);
  aw.w.step(1);
  anim->setSpeed(1e30f);
  aw.w.step(3);
  anim->crossFade("WAIT01", 1e30f);
  aw.w.step(3);
  EXPECT_TRUE(std::isfinite(body->transform().localPosition().x));
  EXPECT_TRUE(std::isfinite(anim->normalizedTime(0)));
}

// A parameter or state added twice throws on the spot. A transition that names something missing
// is accepted while the controller is built; it is logged and passed over when an Animator uses
// the controller.
TEST(AnimatorController, MistakesInTheDefinitionAreCaught) {
  auto c = std::make_shared<AnimatorController>();
  c->addBool("go");
  // The refused addInt() leaves "go" a bool, which setBool() below relies on.
  EXPECT_THROW(c->addInt("go"), std::logic_error);
  AnimatorLayer& base = c->layer(0);
  base.addState("A", holdClip("a", "", "localPosition.x", 0));
  EXPECT_THROW(base.addState("A", nullptr), std::logic_error);
  base.addState("B", holdClip("b", "", "localPosition.x", 1));
  // The two broken transitions stand before the good one from the same state, so neither may fire
  // or stop the search for the next.
  base.addTransition("A", "Missing").whenTrue("go");
  base.addTransition("A", "B").whenTrue("gone");
  base.addTransition("A", "B").whenTrue("go");
  EXPECT_FALSE(base.setDefaultState("Z"));
  EXPECT_TRUE(base.setDefaultState("A"));

  AnimWorld aw;
  Animator* anim = nullptr;
  aw.w.load("t", [&](Scene& s) { anim = &s.create("o").add<Animator>(c); });
  anim->setBool("go", true);
  aw.w.step(1);
  EXPECT_EQ(anim->currentState(0), "B") << "the sound transition still fires";
  EXPECT_TRUE(aw.w.engine.log().contains("to \"Missing\" names a missing state"));
  EXPECT_TRUE(aw.w.engine.log().contains("missing parameter \"gone\""));
}

// One Animator has no controller at all; the other has a controller to which no state was added.
// Queries then answer with empty names and zeros, and commands have no effect, so game code may
// call them without checking first.
TEST(AnimatorSetup, WithoutControllerOrStatesNothingBreaks) {
  AnimWorld aw;
  Animator* bare = nullptr;
  Animator* empty = nullptr;
  auto c = std::make_shared<AnimatorController>();
  aw.w.load("t", [&](Scene& s) {
    bare = &s.create("bare").add<Animator>();
    empty = &s.create("empty").add<Animator>(c);
  });
  aw.w.step(3);
  bare->play("X");
  bare->setBool("b", true);
  EXPECT_EQ(bare->currentState(0), "");
  EXPECT_EQ(bare->layerCount(), 0);
  EXPECT_EQ(empty->currentState(0), "");
  EXPECT_EQ(empty->normalizedTime(0), 0.0f);
  empty->crossFade("X", 0.5f);
  // One more frame after the refused cross-fade, so that anything it left half started would show.
  aw.w.step(1);
}

}  // namespace
}  // namespace qv::test
