// The pose controller: the greeting, the idle timer with its phrases and talking face, a held tap holding the
// timer back, the pose chain walked by "Next" and the back key, the animation button's motions, and taps on
// her in the room with the panels open and closed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "game/room/idle_changer.h"
#include "tests/game/room/heroine_fixture.h"

namespace game::test {
namespace {

// [SECTION] the idle timer, on an object with nothing but a sound source

struct TimerWorld {
  // `withPanels` decides whether the timer can run at all, and `phrases` how many clips it has to
  // choose from. The audio system goes in before the scene, which creates a sound source.
  explicit TimerWorld(bool withPanels, int phrases = 5) {
    w.engine.addSystem(std::make_unique<qv::AudioSystem>(w.engine, std::make_unique<qv::HeadlessAudioBackend>()));
    w.load("timer", [this, withPanels, phrases](qv::Scene& s) {
      qv::GameObject& o = s.create("nirelle");
      source = &o.add<qv::AudioSource>();
      idle = &o.add<IdleChanger>();
      // The number in each clip's name lets `phrase()` tell which one was chosen. At 0.05 s a
      // phrase is long over before the next firing.
      for (int i = 0; i < phrases; ++i)
        idle->Frases.push_back(qv::AudioClip::tone("frase" + std::to_string(i), 300.0 + 50 * i, 0.05, 8000));
      qv::GameObject& panel = s.create("Panel");
      panel.setActive(false);
      // Both entries refer to the same inactive panel, which stands for a room with its panels
      // closed.
      if (withPanels) idle->Paneles = {qv::ObjectRef(&panel), qv::ObjectRef(&panel)};
      s.create("microgameobject").add<HeroineRecorder>(talk);
    });
  }
  // Each firing sends "PoseHabla" to "microgameobject", whose recorder writes into `talk`;
  // counting those messages counts the firings.
  int fired() const { return SpineWorld::count(talk, "PoseHabla"); }
  // The phrase started in this frame, if any.
  std::string phrase() const {
    std::vector<qv::MixVoice> voices;
    source->appendVoices(voices);
    return voices.empty() ? "" : voices.back().clip->name();
  }

  qv::test::TestWorld w;
  qv::AudioSource* source = nullptr;
  IdleChanger* idle = nullptr;
  Heard talk;
};

// The checks lie at 11.9, 12.1, 23.9, 24.2 and 60.2 s, just before or after a multiple of 12. The
// last finds five firings: at 12, 24, 36, 48 and 60 s.
TEST(IdleTimer, FiresEveryTwelveSecondsWithTheTalkingFace) {
  TimerWorld t(true);
  t.w.run(11.9);
  EXPECT_EQ(t.fired(), 0);
  t.w.run(0.2);
  EXPECT_EQ(t.fired(), 1);
  t.w.run(11.8);
  EXPECT_EQ(t.fired(), 1);
  t.w.run(0.3);
  EXPECT_EQ(t.fired(), 2);
  t.w.run(36.0);
  EXPECT_EQ(t.fired(), 5);
}

// Of five phrases only numbers 1 to 3 may come. Over 120 firings each is due about 40 times, so
// more than 20 is a loose limit, and the fixed seed makes the result repeatable.
TEST(IdleTimer, SeededPhrasesAreNeverTheFirstOrTheLastAndAllTheOthersCome) {
  TimerWorld t(true);
  t.w.engine.random().setSeed(20240601u);
  std::map<std::string, int> said;
  float last = t.idle->tiempo;
  while (t.fired() < 120) {
    t.w.step(1, 0.25);
    // `tiempo` changes when the timer fires, so the phrase is read only in that frame, while it is
    // still playing.
    if (t.idle->tiempo == last) continue;
    last = t.idle->tiempo;
    ++said[t.phrase()];
  }
  // `count` is used here because indexing the map would insert the very name that must be absent.
  EXPECT_EQ(said.count("frase0"), 0u);
  EXPECT_EQ(said.count("frase4"), 0u);
  for (const char* p : {"frase1", "frase2", "frase3"}) EXPECT_GT(said[p], 20) << p;
  EXPECT_EQ(said[""], 0) << "every firing says something";
}

// Leaving out the first and last of two phrases leaves none to choose. The message for the talking
// face must still be sent.
TEST(IdleTimer, WithTooFewPhrasesToSkipBothEndsSheSaysNothingButTheTimerRuns) {
  TimerWorld t(true, 2);
  t.w.run(12.2);
  EXPECT_EQ(t.fired(), 1);
  EXPECT_EQ(t.phrase(), "");
}

// Thirty seconds would be enough for two firings if the empty panel list did not stop the timer.
TEST(IdleTimer, WithoutPanelsTheTimerDoesNotRun) {
  TimerWorld t(false);
  t.w.run(30.0);
  EXPECT_EQ(t.fired(), 0);
}

// The press lasts from 6 s to 20 s, across the moment when the timer would have fired. Counting
// then starts anew at the release: nothing at 31.7 s, one firing by 32.2 s.
TEST(IdleTimer, AHeldTapHoldsTheTimerBackUntilTwelveSecondsAfterItsRelease) {
  TimerWorld t(true);
  t.w.run(6.0);
  t.w.platform.pointerDown({100, 100});
  t.w.run(14.0);  // held until 20 s
  EXPECT_EQ(t.fired(), 0);
  t.w.platform.pointerUp({100, 100});
  t.w.run(11.7);
  EXPECT_EQ(t.fired(), 0);
  t.w.run(0.5);
  EXPECT_EQ(t.fired(), 1);
}

// Reset at 10 s, the timer is due at 22 s: the checks at 21.9 s and 22.1 s enclose it, and without
// the reset it would have fired at 12 s.
TEST(IdleTimer, ResetRestartsTheTimer) {
  TimerWorld t(true);
  t.w.run(10.0);
  t.idle->gameObject().send("ReseteaTiempo");
  t.w.run(11.9);
  EXPECT_EQ(t.fired(), 0);
  t.w.run(0.2);
  EXPECT_EQ(t.fired(), 1);
}

// [SECTION] poses and motions on the real heroine

// What the stage's lambda fills, constructed before the stage itself.
struct PoseRecord {
  Heard talk;
};

// The order of the bases matters: they are constructed left to right, and the `Stage` constructor
// already runs the lambda that hands `talk` to the recorder. As a member of this struct, `talk`
// would not exist yet at that point.
struct PoseStage : PoseRecord, Stage {
  PoseStage()
      : Stage([this](qv::Scene& s) {
          qv::GameObject& her = *s.findIncludingInactive("nirelle");
          her.add<qv::AudioSource>();
          auto& idle = her.add<IdleChanger>();
          idle.animations = heroineMotionClips(*her.get<qv::Animator>()->controller());
          idle.Beep = qv::AudioClip::tone("beep", 900, 0.05, 8000);
          idle.Hola = qv::AudioClip::tone("hola", 500, 0.5, 8000);
          qv::GameObject& panel = s.create("Panel");
          panel.setActive(false);
          idle.Paneles = {qv::ObjectRef(&panel), qv::ObjectRef(&panel)};
          s.create("microgameobject").add<HeroineRecorder>(talk);
        }),
        idle(her->get<IdleChanger>()) {}
  std::string body() { return anim().currentState(0); }
  // Runs until the base layer has settled (no fade under way).
  void settle() {
    // The limit of 120 frames lets a fade that never ends show up as a failed check instead of a
    // test that hangs.
    for (int i = 0; i < 120 && anim().isInTransition(0); ++i) w.step();
    w.step();
  }

  IdleChanger* idle;
};

TEST(Poses, SheGreetsWavingAndSettlesIntoTheIdleThatTheTimerTurnsIntoLookingAround) {
  PoseStage stage;
  std::vector<qv::MixVoice> voices;
  // Read before the first frame: the greeting already sounds when the scene has loaded.
  stage.her->get<qv::AudioSource>()->appendVoices(voices);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip->name(), "hola");
  stage.w.step();
  EXPECT_EQ(stage.body(), "WAIT03");
  // The timer fires at about 12 s, so she is checked on both sides of it: WAIT00 at 11 s, WAIT01
  // at 12.2 s.
  stage.w.run(11.0);
  EXPECT_EQ(stage.body(), "WAIT00");
  stage.w.run(1.2);
  EXPECT_EQ(stage.body(), "WAIT01") << "the idle timer moves her on from WAIT00";
  stage.w.run(11.0);
  // Sent at about 23 s, so that the firing at 24 s finds her running and must leave her so.
  stage.her->send("Corre");
  stage.w.run(1.0);
  EXPECT_EQ(stage.body(), "RUN00_F") << "only WAIT00 is left for WAIT01";
}

// `chain[0]` is WAIT00, where she stands at the start. Three presses take her to `chain[3]`, and
// the key back to `chain[2]`.
TEST(Poses, NextStepsOnePoseAlongTheChainAndTheBackKeyOneBack) {
  PoseStage stage;
  stage.w.run(4.0);
  ASSERT_EQ(stage.body(), "WAIT00");
  const auto& chain = heroinePoseChain();
  for (size_t i = 1; i <= 3; ++i) {
    stage.her->send("SiguientePose");
    // The flag is still up because no frame has run; the animator takes the step during
    // `settle()`, after which it must be down again.
    EXPECT_TRUE(stage.anim().getBool("Next"));
    stage.settle();
    stage.w.run(0.5);  // "Next" stays cleared: one press, one pose
    EXPECT_EQ(stage.body(), chain[i]);
    EXPECT_FALSE(stage.anim().getBool("Next"));
    EXPECT_EQ(stage.idle->previousState, chain[i]);
  }
  stage.w.platform.keyDown("down");
  stage.w.step();
  stage.w.platform.keyUp("down");
  stage.settle();
  stage.w.run(0.5);
  EXPECT_EQ(stage.body(), chain[2]);
  EXPECT_FALSE(stage.anim().getBool("Back"));
}

TEST(Poses, TheAnimationButtonStartsAtTheSecondMotionClicksAndWraps) {
  PoseStage stage;
  stage.w.step();
  const auto& motions = stage.idle->animations;
  ASSERT_GE(motions.size(), 3u);
  qv::AudioSource& src = *stage.her->get<qv::AudioSource>();
  // Two presses more than there are motions, to go past the wrap. With three motions the presses
  // show numbers 1, 2, 0, 1, 2.
  for (size_t press = 0; press < motions.size() + 2; ++press) {
    stage.w.run(0.2);  // the click before has ended
    size_t before = src.oneShotsPlaying();
    stage.her->send("SiguienteAnimacion");
    EXPECT_EQ(src.oneShotsPlaying(), before + 1) << "click";
    stage.w.step();
    EXPECT_EQ(stage.body(), motions[(press + 1) % motions.size()]->name()) << "press " << press;
  }
}

// One frame after each message the new state is already the current one, with no fade to wait for,
// even when the happy pose interrupts the run.
TEST(Poses, RunningOffAndTheHappyPoseSwitchAtOnce) {
  PoseStage stage;
  stage.w.step();
  stage.her->send("Corre");
  stage.w.step();
  EXPECT_EQ(stage.body(), "RUN00_F");
  stage.her->send("PonFeliz");
  stage.w.step();
  EXPECT_EQ(stage.body(), "WAIT02");
}

// [SECTION] taps in the room

enum class Open { Nothing, Games, Shop };

struct TapCase {
  const char* name;
  Open open;
  bool onGirl;  // the tap lands on a "chicacompleta" collider instead of her legs
  // How many "Enfadada" messages she must have received after the tap.
  int angry;
  // How far the tap must move the motion index on from its starting value.
  int motionsPlayed;
};

class RoomTapTest : public ::testing::TestWithParam<TapCase> {};

// The same tap on her legs counts or not depending on the panels, while one on the "chicacompleta"
// collider plays a motion instead of annoying her.
TEST_P(RoomTapTest, ATapOnHerLegsAnnoysHerUnlessAPanelIsOpen) {
  const TapCase& c = GetParam();
  SpineWorld world;
  world.enterRoom();
  qv::GameObject& girl = world.w.engine.scene()->create("chicacompleta");
  girl.transform().setPosition({-0.9f, 0.5f, 0.0f});
  girl.add<qv::BoxCollider>(glm::vec3(0.3f));
  // Gives the new collider a frame in the world before anything is tapped.
  world.step();
  if (c.open == Open::Games) world.click("PulsaJuegos");
  if (c.open == Open::Shop) world.click("PulsaBotonTienda");
  world.run(0.5);
  IdleChanger& idle = world.get<IdleChanger>("nirelle");
  glm::vec2 at = world.screenOf(c.onGirl ? glm::vec3(-0.9f, 0.5f, 0.0f) : glm::vec3(0.0f, 0.2f, 0.0f));
  world.w.platform.pointerDown(at);
  // Press and release each get a frame of their own, so the room sees them as two separate events.
  world.step();
  world.w.platform.pointerUp(at);
  world.step();
  EXPECT_EQ(SpineWorld::count(world.heroine, "Enfadada"), c.angry);
  // `IdxAnim` starts at 1, the second motion. "KitchenGirl" therefore expects 2, and the taps on
  // her legs leave it at 1.
  EXPECT_EQ(idle.IdxAnim, 1 + c.motionsPlayed);
}

INSTANTIATE_TEST_SUITE_P(Taps, RoomTapTest,
                         ::testing::Values(TapCase{"Legs", Open::Nothing, false, 1, 0},
                                           TapCase{"LegsGamesOpen", Open::Games, false, 0, 0},
                                           TapCase{"LegsShopOpen", Open::Shop, false, 0, 0},
                                           TapCase{"KitchenGirl", Open::Nothing, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
