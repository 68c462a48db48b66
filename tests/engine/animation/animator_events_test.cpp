// Clip events under the Animator: once per pass, with arguments, through fades, to the object's message tables.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// Builds a controller whose clips send events at known times, so the list of heard messages shows
// which parts of a clip were played. The dance loops and passes a float, ints and a string; the
// finale does not loop and has events exactly on its start and its end. Idle comes first, so it is
// the default state, and it sends nothing.
std::shared_ptr<AnimatorController> danceController() {
  auto dance = makeClip("dance", 1.0f, {{"", "localPosition.y", Curve::linear(0, 0, 1, 1)}}, WrapMode::Loop);
  dance->addEvent(0.0f, "Level", 0.5f)
      .addEvent(0.25f, "NewEvent", 1)
      .addEvent(0.5f, "Say", "hi")
      .addEvent(0.75f, "NewEvent", 2);
  auto finale = holdClip("finale", "", "localPosition.y", 0.0f);
  finale->addEvent(0.0f, "Say", "end").addEvent(1.0f, "Ping");
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).addState("idle", holdClip("idle", "", "localPosition.x", 0.0f));
  c->layer(0).addState("dance", dance);
  c->layer(0).addState("finale", finale);
  return c;
}

struct EventsFixture : ::testing::Test {
  AnimWorld aw;
  GameObject* dancer = nullptr;
  Animator* anim = nullptr;
  EventLog* log = nullptr;
  void SetUp() override {
    aw.w.load("t", [&](Scene& s) {
      dancer = &s.create("dancer");
      anim = &dancer->add<Animator>(danceController());
      log = &dancer->add<EventLog>();
    });
  }
};

// 14 frames are 0.233 s, just short of the event at 0.25. In all 114 frames reach 1.9 s: the
// second pass is beyond its 0.75 event, and the third, with its event at 0, has not begun.
TEST_F(EventsFixture, ALoopingStateFiresEachEventOncePerPassWithItsArgument) {
  anim->play("dance");
  aw.w.step(14);
  EXPECT_EQ(log->heard, (Lines{"Level 0.50"})) << "an event at 0 fires as the state is entered";
  aw.w.step(1);  // 0.25 s
  EXPECT_EQ(log->heard.back(), "NewEvent 1") << "on the frame that reaches it";
  aw.w.step(99);  // 1.9 s
  EXPECT_EQ(log->heard, (Lines{"Level 0.50", "NewEvent 1", "Say hi", "NewEvent 2", "Level 0.50", "NewEvent 1",
                               "Say hi", "NewEvent 2"}));
}

TEST_F(EventsFixture, AStateThatDoesNotLoopFiresItsEventsOnce) {
  anim->play("finale");
  aw.w.run(3.0);
  EXPECT_EQ(log->heard, (Lines{"Say end", "Ping"}));
}

TEST_F(EventsFixture, BothStatesOfAFadeFireUntilTheFadeEnds) {
  anim->play("dance");
  aw.w.step(10);
  anim->crossFade("finale", 0.5f);  // 0.5 s: the dance goes on until 0.67 of its pass
  // The fade covers 30 frames from frame 10, so the dance ends at 40/60 = 0.67 and its event at
  // 0.75 stays unsent. The finale starts with the fade and reaches its end after 60 of these 90
  // frames.
  aw.w.step(90);
  EXPECT_EQ(log->heard, (Lines{"Level 0.50", "Say end", "NewEvent 1", "Say hi", "Ping"}));
}

TEST_F(EventsFixture, ARequiredEventWithNoReceiverFailsInTestsAndAnOptionalOneIsQuiet) {
  auto c = std::make_shared<AnimatorController>();
  auto clip = holdClip("c", "", "localPosition.x", 0.0f);
  clip->addEvent(0.1f, "AlsoNobody").addEvent(0.2f, "Nobody", {}, Receiver::Required);
  c->layer(0).addState("s", clip);
  anim->setController(c);
  aw.w.step(9);  // past the optional event only
  EXPECT_FALSE(aw.w.engine.log().contains("AlsoNobody"));
  // These frames run from 0.15 s to 0.32 s and pass the required event at 0.2. The error it logs
  // is thrown out of step() in tests.
  EXPECT_THROW(aw.w.step(10), std::logic_error);
  EXPECT_TRUE(aw.w.engine.log().contains("message Nobody to 'dancer' has no receiver"));
}

TEST_F(EventsFixture, AReceiverMayDriveTheAnimator) {
  // Switches the state while the dance's events are being sent. The 60 frames would otherwise go
  // on to "Say hi" at 0.5 and "NewEvent 2" at 0.75.
  log->onHeard = [&](const std::string& line) {
    if (line == "NewEvent 1") anim->play("idle");
  };
  anim->play("dance");
  aw.w.step(60);
  EXPECT_EQ(anim->currentState(0), "idle");
  EXPECT_EQ(log->heard, (Lines{"Level 0.50", "NewEvent 1"}));
}

TEST_F(EventsFixture, AReceiverMayDestroyTheObject) {
  auto c = std::make_shared<AnimatorController>();
  auto clip = holdClip("c", "", "localPosition.x", 0.0f);
  // Both events fall in the same frame, so the second is already due when the first one's receiver
  // destroys the object.
  clip->addEvent(0.25f, "NewEvent", 1).addEvent(0.25f, "NewEvent", 2);
  c->layer(0).addState("s", clip);
  anim->setController(c);
  // Kept outside the log, because the log goes away with its object; after the step, dancer, anim
  // and log must not be used.
  Lines heard;
  log->onHeard = [&](const std::string& line) {
    heard.push_back(line);
    aw.w.engine.scene()->destroyNow(*dancer);
  };
  aw.w.step(30);
  EXPECT_EQ(heard, (Lines{"NewEvent 1"})) << "nothing is sent to an object that is gone";
  EXPECT_EQ(aw.w.engine.scene()->find("dancer"), nullptr);
}

}  // namespace
}  // namespace qv::test
