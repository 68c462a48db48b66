// The clip player: play, cross-fade, is-playing, stop, wrap modes, speeds, layers, automatic play and bad names.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qv::test {
namespace {

// Drives one Animation component through the test engine and reads the outcome from the object's
// transform. The wait, run and hurt clips hold localPosition.y at 0, 2 and 4, so y tells which of
// them is shown or how two of them mix. The rise clip moves x from 0 to 1 in one second, so x
// reads as its clip time. A step is one frame of 1/60 s, and the pose follows a call on the player
// only after the next step.
struct PlayerFixture : ::testing::Test {
  AnimWorld aw;
  GameObject* obj = nullptr;
  Animation* anim = nullptr;
  EventLog* log = nullptr;

  void SetUp() override {
    aw.w.load("t", [&](Scene& s) {
      obj = &s.create("dragon");
      anim = &obj->add<Animation>();
      log = &obj->add<EventLog>();
      anim->addClip(holdClip("sj001_wait", "", "localPosition.y", 0.0f, 1.0f, WrapMode::Loop));
      anim->addClip(holdClip("sj001_run", "", "localPosition.y", 2.0f, 1.0f, WrapMode::Loop));
      // No wrap mode is given, so the player's own mode decides what happens at the end; that is
      // Once until a test changes it.
      anim->addClip(holdClip("sj001_hurt", "", "localPosition.y", 4.0f, 0.5f));
      anim->addClip(makeClip("rise", 1.0f, {{"", "localPosition.x", Curve::linear(0, 0, 1, 1)}}));
    });
  }
  float x() const { return obj->transform().localPosition().x; }
  float y() const { return obj->transform().localPosition().y; }
};

TEST_F(PlayerFixture, PlayIsPlayingAndStop) {
  EXPECT_EQ(anim->clipNames(), (std::vector<std::string>{"sj001_wait", "sj001_run", "sj001_hurt", "rise"}));
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->play("sj001_run"));
  EXPECT_TRUE(anim->isPlaying("sj001_run"));
  EXPECT_TRUE(anim->isPlaying());
  aw.w.step(1);
  EXPECT_EQ(y(), 2.0f);
  ASSERT_TRUE(anim->play("sj001_wait"));
  EXPECT_FALSE(anim->isPlaying("sj001_run")) << "playing a clip stops the others of its layer";
  aw.w.step(1);
  EXPECT_EQ(y(), 0.0f);

  // A clip that plays once stops at its end on its last pose; stopping rewinds.
  anim->play("sj001_hurt");
  // 20 frames are 0.33 s of the 0.5 s clip. The 11 after them make 31, one more than the clip
  // needs, so rounding in the summed time cannot decide the result.
  aw.w.step(20);
  EXPECT_TRUE(anim->isPlaying("sj001_hurt"));
  aw.w.step(11);
  EXPECT_FALSE(anim->isPlaying("sj001_hurt"));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(y(), 4.0f);
  // Move the object by hand: if the ended clip were still applied, the next frames would pull y
  // back to 4.
  obj->transform().setLocalPosition({0, 9, 0});
  aw.w.step(2);
  EXPECT_EQ(y(), 9.0f) << "a stopped player writes nothing";

  anim->play("rise");
  aw.w.step(30);
  EXPECT_NEAR(anim->time("rise"), 0.5f, 1e-4f);
  EXPECT_TRUE(anim->stop("rise"));
  EXPECT_FALSE(anim->isPlaying("rise"));
  EXPECT_EQ(anim->time("rise"), 0.0f);
  anim->play("rise");
  anim->play("sj001_run", PlayMode::StopAll);
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
}

// play() leaves the time of a running clip alone, so 30 frames and 1 more give x = 31/60. After
// rewind() the clip still runs, but from 0, and one frame gives 1/60.
TEST_F(PlayerFixture, PlayingAClipAgainDoesNotRewindIt) {
  anim->play("rise");
  aw.w.step(30);
  anim->play("rise");
  aw.w.step(1);
  EXPECT_NEAR(x(), 31.0f / 60.0f, 1e-4f);
  anim->rewind("rise");
  aw.w.step(1);
  EXPECT_NEAR(x(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(PlayerFixture, CrossFadeBlendsByWeightAndStopsTheFadedClip) {
  anim->play("sj001_wait");
  aw.w.step(1);
  // The fade takes 30 frames. After 15 the weights are equal and y = 0 * 0.5 + 2 * 0.5 = 1; the
  // next 16 go one frame past the end.
  ASSERT_TRUE(anim->crossFade("sj001_run", 0.5f));
  aw.w.step(15);
  EXPECT_NEAR(y(), 1.0f, 1e-4f);
  EXPECT_NEAR(anim->weight("sj001_run"), 0.5f, 1e-4f);
  EXPECT_TRUE(anim->isPlaying("sj001_wait")) << "still fading out";
  aw.w.step(16);
  EXPECT_FALSE(anim->isPlaying("sj001_wait"));
  EXPECT_EQ(anim->weight("sj001_run"), 1.0f);
  EXPECT_EQ(y(), 2.0f);
}

// With no clip to fade from, the object's own value fills the missing weight: half-way, 4 * 0.5 +
// 2 * 0.5 = 3. It must be the value from the start of the fade; blending from the pose written a
// frame earlier would bring y close to 2 by then.
TEST_F(PlayerFixture, CrossFadeFromNothingStartsWhereTheObjectIs) {
  obj->transform().setLocalPosition({0, 4, 0});
  anim->crossFade("sj001_run", 0.5f);
  aw.w.step(15);
  EXPECT_NEAR(y(), 3.0f, 1e-4f);
}

TEST_F(PlayerFixture, TheDragonsHurtThenRun) {
  // The dragon's tick: while the hurt clip plays, cross-fade to running; afterwards to waiting.
  anim->play("sj001_hurt");
  aw.w.step(5);
  ASSERT_TRUE(anim->isPlaying("sj001_hurt"));
  anim->crossFade("sj001_run");
  aw.w.step(30);
  EXPECT_TRUE(anim->isPlaying("sj001_run"));
  EXPECT_FALSE(anim->isPlaying("sj001_hurt"));
  // The default fade length must fit in the 30 frames below, or y would still hold a share of the
  // run's 2.
  anim->crossFade("sj001_wait");
  aw.w.step(30);
  EXPECT_EQ(y(), 0.0f);
}

TEST_F(PlayerFixture, WrapModesSpeedsAndTimes) {
  // The clip lasts 1 s, so 90 frames are 1.5 passes. Loop and PingPong both show 0.5 there; the
  // 72-frame row tells them apart, since at 1.2 s PingPong is on its way back at 0.8 where Loop
  // would show 0.2.
  struct Case {
    WrapMode mode;
    int frames;
    float x;
    bool playing;
  } cases[] = {
      {WrapMode::Default, 90, 1.0f, false},      // once, the player's default
      {WrapMode::Once, 30, 0.5f, true},
      {WrapMode::Loop, 90, 0.5f, true},
      {WrapMode::PingPong, 90, 0.5f, true},
      {WrapMode::PingPong, 72, 0.8f, true},
      {WrapMode::ClampForever, 90, 1.0f, true},  // holds the end and keeps playing
  };
  for (const auto& k : cases) {
    // Stopping rewinds the clip, so a row does not start from the time the row before it reached.
    anim->stop();
    ASSERT_TRUE(anim->setClipWrapMode("rise", k.mode));
    anim->play("rise");
    aw.w.step(k.frames);
    EXPECT_NEAR(x(), k.x, 1e-4f) << "mode " << static_cast<int>(k.mode) << " after " << k.frames;
    EXPECT_EQ(anim->isPlaying("rise"), k.playing) << "mode " << static_cast<int>(k.mode);
  }
  EXPECT_EQ(anim->clipWrapMode("sj001_hurt"), WrapMode::Once);
  anim->setWrapMode(WrapMode::Loop);
  EXPECT_EQ(anim->clipWrapMode("sj001_hurt"), WrapMode::Loop) << "the player's mode fills in for the clip's";

  anim->stop();
  // Needed because the table left this clip on ClampForever, which never ends, and the player's
  // own mode is Loop by now.
  anim->setClipWrapMode("rise", WrapMode::Once);
  ASSERT_TRUE(anim->setSpeed("rise", 2.0f));
  anim->play("rise");
  aw.w.step(31);
  EXPECT_FALSE(anim->isPlaying("rise")) << "twice as fast, done in half the time";
  anim->setSpeed("rise", 1.0f);
  anim->setNormalizedTime("rise", 0.75f);
  EXPECT_FLOAT_EQ(anim->normalizedTime("rise"), 0.75f);
  EXPECT_FLOAT_EQ(anim->length("rise"), 1.0f);
}

TEST_F(PlayerFixture, HigherLayersTakeTheirWeightFirst) {
  // The layer is set before playing: on the same layer, playing the run would stop the wait.
  anim->setLayer("sj001_run", 1);
  anim->play("sj001_wait");
  anim->play("sj001_run");
  EXPECT_TRUE(anim->isPlaying("sj001_wait")) << "another layer is not stopped";
  aw.w.step(1);
  EXPECT_EQ(y(), 2.0f);
  // The upper layer now takes 0.25 and leaves 0.75 to the layer below: 2 * 0.25 + 0 * 0.75 = 0.5.
  // A fade length of 0 applies the weight at once.
  anim->blend("sj001_run", 0.25f, 0.0f);
  aw.w.step(1);
  EXPECT_NEAR(y(), 0.5f, 1e-5f) << "a quarter of the run over the wait";
  anim->play("sj001_hurt", PlayMode::StopAll);
  EXPECT_FALSE(anim->isPlaying("sj001_run"));
  EXPECT_FALSE(anim->isPlaying("sj001_wait"));
}

TEST_F(PlayerFixture, EventsOfPlayingClipsReachTheObject) {
  auto clip = holdClip("attack", "", "localPosition.z", 1.0f, 0.5f, WrapMode::Loop);
  clip->addEvent(0.25f, "NewEvent", 7).addEvent(0.5f, "Say", "swing");
  anim->addClip(clip);
  anim->play("attack");
  // 61 frames are two passes of 0.5 s and one frame to spare, so the event at the very end of the
  // second pass is reached.
  aw.w.step(61);
  EXPECT_EQ(log->heard, (std::vector<std::string>{"NewEvent 7", "Say swing", "NewEvent 7", "Say swing"}));
}

TEST_F(PlayerFixture, UnknownNamesChangeNothing) {
  anim->play("sj001_run");
  EXPECT_FALSE(anim->play("nope"));
  EXPECT_FALSE(anim->crossFade("nope", 0.2f));
  EXPECT_FALSE(anim->blend("nope"));
  EXPECT_FALSE(anim->stop("nope"));
  EXPECT_FALSE(anim->isPlaying("nope"));
  EXPECT_FALSE(anim->setSpeed("nope", 2.0f));
  EXPECT_FALSE(anim->setDefaultClip("nope"));
  EXPECT_FALSE(anim->play()) << "no default clip";
  EXPECT_TRUE(anim->isPlaying("sj001_run"));
  EXPECT_EQ(aw.logCount("\"nope\", no such clip"), 3);
  EXPECT_FALSE(anim->removeClip("nope"));
  // Removes a clip while it plays; the steps at the end run the player without it.
  EXPECT_TRUE(anim->removeClip("sj001_run"));
  EXPECT_FALSE(anim->hasClip("sj001_run"));
  EXPECT_EQ(anim->clipCount(), 3u);
  aw.w.step(2);
}

// At this speed a single frame spans about 1.7e28 passes, so the events sent per step need a
// limit. With one event per pass and at most 64 passes a step, five steps may send 320.
TEST_F(PlayerFixture, AbsurdNumbersStayHarmless) {
  auto beat = holdClip("beat", "", "localPosition.z", 1.0f, 1.0f, WrapMode::PingPong);
  beat->addEvent(0.5f, "Ping");
  anim->addClip(beat);
  anim->play("beat");
  anim->setSpeed("beat", 1e30f);
  aw.w.step(3);
  anim->setTime("beat", 3e38f);
  aw.w.step(2);
  EXPECT_TRUE(anim->isPlaying("beat"));
  EXPECT_LE(log->heard.size(), 5u * 64u);
  EXPECT_TRUE(std::isfinite(obj->transform().localPosition().z));
}

// Plays a clip from start(), which has to come before the automatic play, so that the default clip
// finds the player in use.
struct StartPlayer : Behaviour {
  void start() override { gameObject().get<Animation>()->play("other"); }
};

TEST(AnimationAutoPlay, TheDefaultClipPlaysWhenActiveUnlessTheGamePlaysFirst) {
  AnimWorld aw;
  Animation* plain = nullptr;
  Animation* driven = nullptr;
  GameObject* plainObj = nullptr;
  aw.w.load("t", [&](Scene& s) {
    auto make = [&](const char* name) {
      Animation& a = s.create(name).add<Animation>();
      a.addClip(holdClip("pulse", "", "localScale.x", 2.0f, 1.0f, WrapMode::Loop));
      a.addClip(holdClip("other", "", "localScale.y", 3.0f, 1.0f, WrapMode::Loop));
      a.setDefaultClip("pulse");
      return &a;
    };
    plain = make("plain");
    plainObj = &plain->gameObject();
    driven = make("driven");
    driven->gameObject().add<StartPlayer>();
  });
  aw.w.step(1);
  EXPECT_TRUE(plain->isPlaying("pulse"));
  EXPECT_FALSE(driven->isPlaying("pulse"));
  EXPECT_TRUE(driven->isPlaying("other"));

  // Stopped first, so that a clip playing after the object is active again can only have been
  // started by the activation.
  plain->stop();
  plainObj->setActive(false);
  aw.w.step(1);
  plainObj->setActive(true);
  aw.w.step(1);
  EXPECT_TRUE(plain->isPlaying("pulse")) << "played again on activation";

  plain->stop();
  plain->setPlayAutomatically(false);
  plainObj->setActive(false);
  plainObj->setActive(true);
  aw.w.step(1);
  EXPECT_FALSE(plain->isPlaying());
}

}  // namespace
}  // namespace qv::test
