// The sources' play model: positions, pitch, looping, stop/pause, enabling, play-on-awake, life with the scene.
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "tests/engine/audio/audio_world.h"

namespace qv::test {
namespace {

// Plays a one-second tone through a source and checks how its position and play state change as
// frames go by. Each test builds its own AudioWorld, and most load a scene through speaker(),
// whose setup runs before the scene starts. Calls on the source are then mixed with a.w.step(n),
// which moves time by n/60 s, so 6 frames are 0.1 s. At pitch 1 a position therefore reads
// directly as a fraction of the clip. Where log lines are counted, the log is drained first so
// that older lines stay out of the count.
std::shared_ptr<AudioClip> oneSecond() { return AudioClip::tone("beep", 440, 1.0, 8000); }

struct PositionCase {
  float pitch;
  bool loop;
  double at03, at06;  // expected time() after 0.3 s and 0.6 s; a negative value: stopped
};

class SourcePositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(SourcePositions, AdvanceWithPitchAndEndUnlessLooping) {
  const PositionCase c = GetParam();
  AudioWorld a;
  AudioSource& s = a.speaker([&](AudioSource& src) {
    src.setClip(oneSecond());
    src.setLoop(c.loop);
    src.setPitch(c.pitch);
  });
  s.play();
  // The source is not restarted between rounds, so the second value is the position 0.6 s after
  // play().
  for (double expected : {c.at03, c.at06}) {
    a.w.step(18);  // 0.3 s
    if (expected < 0) {
      EXPECT_FALSE(s.isPlaying());
      // A clip that has ended reports 0, not its length.
      EXPECT_EQ(s.time(), 0.0);
    } else {
      EXPECT_TRUE(s.isPlaying());
      EXPECT_NEAR(s.time(), expected, 1e-3);
      // The cast truncates, so the small addition keeps a product just under a whole number, such
      // as 2399.9999999 for 0.3 s, from giving one sample too few.
      EXPECT_EQ(s.timeSamples(), static_cast<int64_t>(s.time() * 8000 + 1e-6));
    }
  }
}

// Position is elapsed time times pitch. At pitch 2, 0.6 s reaches 1.2 s of a 1 s clip: without
// looping the source has stopped, with looping it is at 0.2. At pitch 3 the loop is at 1.8 s,
// which wraps to 0.8.
INSTANTIATE_TEST_SUITE_P(Table, SourcePositions,
                         ::testing::Values(PositionCase{0.5f, false, 0.15, 0.3}, PositionCase{1.0f, false, 0.3, 0.6},
                                           PositionCase{2.0f, false, 0.6, -1}, PositionCase{2.0f, true, 0.6, 0.2},
                                           PositionCase{3.0f, true, 0.9, 0.8}));

TEST(AudioSource, SoundIgnoresTheGameTimeScaleAndTheListenerPauseFreezesIt) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) { src.setClip(oneSecond()); });
  s.play();
  // At a quarter of the game speed 12 frames would give 0.05 s if sound followed the scale; the
  // expected 0.2 s is unscaled time.
  a.w.engine.setTimeScale(0.25f);
  a.w.step(12);
  EXPECT_NEAR(s.time(), 0.2, 1e-3);
  AudioListener& ears = a.w.engine.scene()->create("camera").add<AudioListener>();
  // Pausing the listener pauses the whole audio system, which a.audio->paused() confirms; the
  // source itself gets no call.
  ears.setPaused(true);
  a.w.step(12);
  EXPECT_NEAR(s.time(), 0.2, 1e-3);
  EXPECT_TRUE(a.audio->paused());
  ears.setPaused(false);
  // Playback goes on from the held 0.2 s, so 6 more frames give 0.3 s; the paused frames are not
  // caught up.
  a.w.step(6);
  EXPECT_NEAR(s.time(), 0.3, 1e-3);
}

TEST(AudioSource, StopSilencesTheClipAndEveryOneShotPauseHoldsThem) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(oneSecond());
    src.setLoop(true);
  });
  s.play();
  s.playOneShot(oneSecond());
  s.playOneShot(oneSecond(), 0.5f);
  EXPECT_EQ(s.oneShotsPlaying(), 2u);
  a.w.step(6);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  // Unpaused, these 30 frames would carry the loop from 0.1 s to 0.6 s.
  a.w.step(30);
  EXPECT_NEAR(s.time(), 0.1, 1e-3);
  EXPECT_EQ(s.oneShotsPlaying(), 2u);  // held, not finished
  s.unPause();
  a.w.step(6);
  EXPECT_NEAR(s.time(), 0.2, 1e-3);
  // Unlike pause(), stop() discards the position and drops the one-shots instead of holding them.
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotsPlaying(), 0u);
  EXPECT_EQ(s.time(), 0.0);
}

TEST(AudioSource, OneShotsOverlapEndOnTheirOwnAndFollowThePitch) {
  AudioWorld a;
  AudioSource& s = a.speaker();
  // One-shots use the source's pitch, so at 2 each one-second clip lasts 0.5 s.
  s.setPitch(2.0f);
  s.playOneShot(oneSecond());
  a.w.step(15);  // 0.25 s at pitch 2: half the clip
  s.playOneShot(oneSecond());
  EXPECT_EQ(s.oneShotsPlaying(), 2u);
  // 0.55 s after its start the first shot would be at 1.1 s, past its end; the second, 0.3 s old,
  // is at 0.6 s.
  a.w.step(18);  // the first has ended by now, the second has not
  EXPECT_EQ(s.oneShotsPlaying(), 1u);
  EXPECT_FALSE(s.isPlaying());  // one-shots are not the main clip
  // This brings the second shot to 0.55 s of age, past its 0.5 s as well.
  a.w.step(15);
  EXPECT_EQ(s.oneShotsPlaying(), 0u);
}

TEST(AudioSource, DisabledSourcesPlayNothingAndDisablingStops) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(oneSecond());
    src.setLoop(true);
  });
  s.play();
  s.playOneShot(oneSecond());
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotsPlaying(), 0u);
  // Empties the log so that the count below covers just the two refused calls, one line each.
  a.w.engine.log().drain();
  s.play();
  s.playOneShot(oneSecond());
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotsPlaying(), 0u);
  EXPECT_EQ(a.w.engine.log().drain().size(), 2u);

  // Enabling does not bring back what was playing before the source was disabled.
  s.setEnabled(true);
  EXPECT_FALSE(s.isPlaying());  // playOnAwake is off
  // The source is still enabled here, but an inactive object is enough to keep play() from
  // starting it.
  s.gameObject().setActive(false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, PlayOnAwakeAtLoadOnAddAndOnActivation) {
  AudioWorld a;
  Scene& scene = a.w.load("awake", [](Scene& sc) {
    AudioSource& music = sc.create("MusicaFondo").add<AudioSource>();
    music.setClip(oneSecond());
    music.setLoop(true);
    music.setPlayOnAwake(true);
    GameObject& hidden = sc.create("hidden");
    // Made inactive before the source is added, so loading the scene must not start it, whatever
    // its playOnAwake says.
    hidden.setActive(false);
    AudioSource& h = hidden.add<AudioSource>();
    h.setClip(oneSecond());
    h.setPlayOnAwake(true);
  });
  AudioSource* music = scene.find("MusicaFondo")->get<AudioSource>();
  AudioSource* hidden = scene.findIncludingInactive("hidden")->get<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(hidden->isPlaying());

  AudioSource& late = scene.create("late").add<AudioSource>();
  late.setClip(oneSecond());
  late.setPlayOnAwake(true);
  // On an object created after the load, play-on-awake waits for the next frame. That leaves time
  // to set the clip and the flag after add() has returned.
  EXPECT_FALSE(late.isPlaying());
  a.w.step();
  EXPECT_TRUE(late.isPlaying());

  // Activation starts the sound at once, with no frame in between.
  hidden->gameObject().setActive(true);
  EXPECT_TRUE(hidden->isPlaying());
  // Switching the source off and on counts as a new awakening: the music starts again from 0
  // instead of resuming.
  music->setEnabled(false);
  music->setEnabled(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->time(), 0.0);
}

// A clip made on another thread: the source takes it at the end of the frame it was set in, and what was
// asked of it meanwhile applies then.
struct PendingCase {
  // Becomes part of the test's name through the lambda in the instantiation, so it must be unique
  // and hold just letters, digits or underscores.
  const char* name;
  bool playOnAwake;
  std::function<void(AudioSource&)> meanwhile;  // before the frame that takes the clip
  const char* clipAfter;                        // the clip's name after that frame
  bool playing;
  bool paused;
};

class PendingClips : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingClips, TheClipIsTakenAtTheEndOfTheFrameAndWhatWasAskedMeanwhileApplies) {
  const PendingCase& c = GetParam();
  // Declared before the world, so it is destroyed after the source that waits on its future.
  std::promise<std::shared_ptr<AudioClip>> made;
  AudioWorld a;
  AudioSource& s = a.speaker([&](AudioSource& src) {
    // get_future() throws on a second call, so this setup can run just once per promise.
    src.setClip(PendingClip(made.get_future().share()));
    src.setLoop(true);
    src.setPlayOnAwake(c.playOnAwake);
  });
  EXPECT_TRUE(s.clipPending());
  EXPECT_FALSE(s.clip());
  // Calling an empty std::function throws, and two of the cases leave it empty.
  if (c.meanwhile) c.meanwhile(s);
  std::shared_ptr<AudioClip> clip = oneSecond();
  // The value must be there before step(): the end of the frame waits for the clip, and no other
  // thread would deliver it.
  made.set_value(clip);
  a.w.step();
  EXPECT_FALSE(s.clipPending());
  ASSERT_TRUE(s.clip());
  EXPECT_EQ(s.clip()->name(), c.clipAfter);
  EXPECT_EQ(s.isPlaying(), c.playing);
  EXPECT_EQ(s.isPaused(), c.paused);
  if (!c.playing) return;
  // It starts from its beginning as it is taken: one frame later it is a frame in, and it is heard.
  a.w.step();
  EXPECT_NEAR(s.time(), 1.0 / 60.0, 1e-3);
  std::vector<float> out = a.render(0.1);
  EXPECT_GT(goertzel(out, 440, AudioWorld::kRate), 0.1);
}

// In the "PlayThen" cases the play request comes from playOnAwake, and the lambda withdraws or
// holds it. In the last case the second setClip() replaces the pending clip and drops the play
// request, so "beep" must not appear although its promise is fulfilled later.
INSTANTIATE_TEST_SUITE_P(
    Table, PendingClips,
    ::testing::Values(PendingCase{"PlayOnAwake", true, {}, "beep", true, false},
                      PendingCase{"NothingAsked", false, {}, "beep", false, false},
                      PendingCase{"Play", false, [](AudioSource& s) { s.play(); }, "beep", true, false},
                      PendingCase{"PlayThenStop", true, [](AudioSource& s) { s.stop(); }, "beep", false, false},
                      PendingCase{"PlayThenPause", true, [](AudioSource& s) { s.pause(); }, "beep", false, true},
                      PendingCase{"AnotherClipSetMeanwhile", true,
                                  [](AudioSource& s) { s.setClip(AudioClip::tone("other", 880, 1.0, 8000)); },
                                  "other", false, false}),
    [](const ::testing::TestParamInfo<PendingCase>& i) { return std::string(i.param.name); });

TEST(AudioSource, APendingClipIsPlayedAsSoonAsItIsTakenAndNotBefore) {
  std::promise<std::shared_ptr<AudioClip>> made;
  AudioWorld a;
  AudioSource& s = a.speaker([&](AudioSource& src) { src.setClip(PendingClip(made.get_future().share())); });
  // The request is accepted without a clip: isPlaying() is already true while time() stays at 0.
  s.play();
  EXPECT_TRUE(s.isPlaying());  // asked for: it plays from the frame the clip comes
  EXPECT_EQ(s.time(), 0.0);
  // Made on another thread while the frame runs: the end of the frame waits for it.
  std::thread maker([&made] {
    // The delay makes it likely that the frame is already waiting when the clip arrives; the
    // checks hold in either order.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    made.set_value(AudioClip::tone("late", 440, 1.0, 8000));
  });
  a.w.step();
  // Joined before the assertions, because an ASSERT that returned with the thread still joinable
  // would end the whole program.
  maker.join();
  ASSERT_TRUE(s.clip());
  EXPECT_EQ(s.clip()->name(), "late");
  EXPECT_TRUE(s.isPlaying());
  // The clip was taken at the end of that frame, so none of the frame's time counts towards its
  // position.
  EXPECT_EQ(s.time(), 0.0);
  a.w.step(6);
  EXPECT_NEAR(s.time(), 0.1, 1e-3);
}

TEST(AudioSource, BadSettingsAreRefusedOrClampedWithALogLine) {
  AudioWorld a;
  AudioSource& s = a.speaker();
  a.w.engine.log().drain();
  EXPECT_FALSE(s.setPitch(-1.0f));
  EXPECT_FALSE(s.setPitch(0.0f));
  EXPECT_FALSE(s.setPitch(std::nanf("")));
  EXPECT_EQ(s.pitch(), 1.0f);
  EXPECT_EQ(a.w.engine.log().drain().size(), 3u);
  // Too high a pitch is accepted and limited, whereas zero, negative and NaN values are refused
  // and leave the old pitch.
  EXPECT_TRUE(s.setPitch(10.0f));
  EXPECT_EQ(s.pitch(), AudioSource::kMaxPitch);
  s.setVolume(2.0f);
  EXPECT_EQ(s.volume(), 1.0f);
  s.setVolume(-1.0f);
  EXPECT_EQ(s.volume(), 0.0f);
  s.play();  // no clip
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  // Counts every line since the previous drain, so the clamped pitch and volumes are covered as
  // well as the two calls without a clip.
  EXPECT_EQ(a.w.engine.log().drain().size(), 2u);
}

TEST(AudioSource, SetTimeSeeksWhilePlayingAndSetsTheStartWhileStopped) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) { src.setClip(oneSecond()); });
  // With nothing playing, this sets where the next play() begins.
  s.setTime(0.5);
  s.play();
  EXPECT_NEAR(s.time(), 0.5, 1e-9);
  a.w.step(6);
  EXPECT_NEAR(s.time(), 0.6, 1e-3);
  s.setTime(5.0);  // past the end: clamped to the last sample, then ends on the next frame
  EXPECT_LT(s.time(), 1.0);
  // The last sample is 7999 of 8000, and a frame covers about 133 samples, so one frame passes the
  // end.
  a.w.step();
  EXPECT_FALSE(s.isPlaying());
  s.play();  // a finished clip starts over
  EXPECT_EQ(s.time(), 0.0);
  s.setTimeSamples(4000);
  EXPECT_NEAR(s.time(), 0.5, 1e-9);
  s.setClip(AudioClip::tone("other", 220, 1.0, 8000));
  EXPECT_FALSE(s.isPlaying());  // a new clip stops the old one
}

TEST(AudioSource, ClonesCopySettingsNotPlayState) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(oneSecond());
    src.setVolume(0.3f);
    src.setPitch(1.5f);
    src.setMute(true);
    src.setLoop(true);
  });
  s.play();
  // Cloned while the original plays, so a copied play state would show up below.
  GameObject& copy = a.w.engine.scene()->clone(s.gameObject());
  AudioSource* c = copy.get<AudioSource>();
  ASSERT_NE(c, nullptr);
  // Both sources point to the same clip object; the samples are not duplicated.
  EXPECT_EQ(c->clip(), s.clip());
  EXPECT_EQ(c->volume(), 0.3f);
  EXPECT_EQ(c->pitch(), 1.5f);
  EXPECT_TRUE(c->mute());
  EXPECT_TRUE(c->loop());
  EXPECT_FALSE(c->isPlaying());
  // The clone is listed by the audio system at once, before a frame has run.
  EXPECT_EQ(a.audio->sources().size(), 2u);
}

TEST(AudioSource, SourcesLeaveTheSystemWithTheirObjectsAndKeptOnesStay) {
  AudioWorld a;
  a.w.engine.registerScene("next", [](Scene& sc) { sc.create("other").add<AudioSource>(); });
  AudioSource& s = a.speaker([](AudioSource& src) { src.setClip(oneSecond()); });
  Scene& scene = *a.w.engine.scene();
  GameObject& kept = scene.create("ads");
  AudioSource& keptSource = kept.add<AudioSource>();
  keptSource.setClip(oneSecond());
  keptSource.setLoop(true);
  // Lets the object outlive its scene; the scene change below would otherwise take it along.
  a.w.engine.keep(kept);
  keptSource.play();
  s.play();
  EXPECT_EQ(a.audio->sources().size(), 2u);
  scene.destroy(s.gameObject());
  // The destroyed source is gone from the list once a frame has run, which leaves the kept one.
  a.w.step();
  EXPECT_EQ(a.audio->sources().size(), 1u);
  a.w.engine.loadScene("next");
  a.w.step();
  // The kept source plus the one that "next" creates.
  EXPECT_EQ(a.audio->sources().size(), 2u);
  EXPECT_TRUE(keptSource.isPlaying());
  a.w.step(6);
  EXPECT_GT(keptSource.time(), 0.09);
}

}  // namespace
}  // namespace qv::test
