// The small behaviours used on models: the motion index clamp that keeps a model at the origin, the fixed
// heading, the props switched on, the delayed music and the events swallowed by boxeventos.
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "game/room/auto_rotate_character.h"
#include "game/room/boxeventos.h"
#include "game/room/controlmusica.h"
#include "game/room/prop_activator.h"
#include "game/room/sample_motion_control.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// The least the clamp test needs: an integer parameter under the name it reads back, starting at
// 0, which is outside the expected range, and a single state with nothing attached to it.
std::shared_ptr<qv::AnimatorController> motionController() {
  auto c = std::make_shared<qv::AnimatorController>();
  c->addInt("MotionIndex", 0);
  c->layer(0).addState("idle", nullptr);
  return c;
}

// set goes into the component before the step; shown is expected afterwards in both the animator's
// parameter and the component's own field.
struct ClampCase {
  int set, shown;
};

class MotionIndexTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(MotionIndexTest, IsClampedToOneToTenAndTheModelStaysAtTheOrigin) {
  qv::test::TestWorld w;
  SampleMotionControl* ctl = nullptr;
  qv::GameObject* model = nullptr;
  w.load("m", [&](qv::Scene& s) {
    model = &s.create("modelo");
    model->add<qv::Animator>(motionController());
    ctl = &model->add<SampleMotionControl>();
  });
  ctl->motionIndex = GetParam().set;
  // Moved away from the origin first, so that the last check can only pass if the step brought the
  // model back.
  model->transform().setPosition({2, 0, -3});
  w.step();
  EXPECT_EQ(model->get<qv::Animator>()->getInteger("MotionIndex"), GetParam().shown);
  // The limited value is written back to the field as well as sent to the animator: a set of 11
  // reads 10 in both places.
  EXPECT_EQ(ctl->motionIndex, GetParam().shown);
  EXPECT_EQ(model->transform().position(), glm::vec3(0.0f));
}

// Both sides of each bound are tried: 0 rises to 1 while 1 stays, 11 falls to 10 while 10 stays,
// and 6 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, MotionIndexTest,
                         ::testing::Values(ClampCase{-4, 1}, ClampCase{0, 1}, ClampCase{1, 1}, ClampCase{6, 6},
                                           ClampCase{10, 10}, ClampCase{11, 10}));

// With no Animator on the model the step skips the clamp and the return to the origin alike, so 40
// stays 40 and the position stays where it was put.
TEST(MotionIndex, WithoutAStateMachineNothingMoves) {
  qv::test::TestWorld w;
  qv::GameObject* model = nullptr;
  w.load("m", [&](qv::Scene& s) {
    model = &s.create("modelo");
    model->add<SampleMotionControl>().motionIndex = 40;
  });
  model->transform().setPosition({2, 0, -3});
  w.step();
  EXPECT_EQ(model->transform().position(), glm::vec3(2, 0, -3));
  EXPECT_EQ(model->get<SampleMotionControl>()->motionIndex, 40);
}

TEST(AutoRotate, HoldsTheHeadingOfItsTwoAnglesWhateverTurnedItThisFrame) {
  qv::test::TestWorld w;
  qv::GameObject* model = nullptr;
  w.load("m", [&](qv::Scene& s) {
    model = &s.create("modelo");
    // This gives 30 of the 75 degrees expected below; the other 45 come from what the component
    // holds by default.
    model->add<AutoRotateCharacter>().rotVal = 30.0f;
  });
  for (float turn : {0.0f, 90.0f, -170.0f}) {
    // Each turn is added to the pose the previous step left, and tilts the model on x and z too. A
    // component that added its angles rather than setting them would drift away from 75 over the
    // passes.
    model->transform().rotate({10.0f, turn, 5.0f}, qv::Space::World);
    w.step();
    glm::vec3 e = model->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 75.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  }
}

TEST(PropActivator, ShowsTheDirectChildrenOnly) {
  qv::test::TestWorld w;
  qv::GameObject *model = nullptr, *hat = nullptr, *sword = nullptr, *gem = nullptr;
  w.load("m", [&](qv::Scene& s) {
    model = &s.create("modelo");
    model->add<PropActivator>();
    hat = &s.create("sombrero", model);
    sword = &s.create("espada", model);
    gem = &s.create("gema", sword);
    // Each object is switched off by itself, since activeSelf reads an object's own flag and not
    // its parent's.
    for (qv::GameObject* o : {hat, sword, gem}) o->setActive(false);
  });
  // No step follows, so the children must be switched on within the send itself.
  model->send("ActivateProps");
  EXPECT_TRUE(hat->activeSelf());
  EXPECT_TRUE(sword->activeSelf());
  EXPECT_FALSE(gem->activeSelf()) << "a grandchild keeps its own state";
}

TEST(ControlMusica, TheMusicStartsTwoSecondsAfterTheSceneOpens) {
  qv::test::TestWorld w;
  w.engine.addSystem(std::make_unique<qv::AudioSystem>(w.engine, std::make_unique<qv::HeadlessAudioBackend>()));
  qv::AudioSource* music = nullptr;
  w.load("m", [&](qv::Scene& s) {
    qv::GameObject& o = s.create("Musica");
    music = &o.add<qv::AudioSource>();
    music->setClip(qv::AudioClip::tone("loop", 220, 4.0, 8000));
    music->setLoop(true);
    o.add<controlmusica>();
  });
  // The two runs bracket the two-second mark: silent at 1.9, playing by 2.1.
  w.run(1.9);
  EXPECT_FALSE(music->isPlaying());
  w.run(0.2);
  EXPECT_TRUE(music->isPlaying());
}

TEST(Boxeventos, AnswersTheModelsEventsWithTheirArgumentsAndDoesNothing) {
  qv::test::TestWorld w;  // strict: a wrong argument type would throw
  qv::GameObject* model = nullptr;
  w.load("m", [&](qv::Scene& s) {
    model = &s.create("bailarina");
    model->add<boxeventos>();
  });
  EXPECT_TRUE(model->send("OnCallMusicPlay"));
  EXPECT_TRUE(model->send("onSacaBola", 2));
  EXPECT_TRUE(model->send("NewEvent", 5));
  EXPECT_TRUE(model->send("OnCallChangeFace", "smile@nirelle"));
  // Shows that the argument check is really on, so the sends above passed because their types
  // matched.
  EXPECT_THROW(model->send("NewEvent", "five"), std::logic_error);
}

}  // namespace
}  // namespace game::test
