// The talk-back in the real room with the fake microphone: the timeline of one press (quiet playback, full
// volume after 3 s, the talking face after 4 s, the stop and the room's sounds after 7 s, the camera back at
// 8 s), a second press ignored, the music's mute kept, and no microphone of that name.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/room/interface.h"
#include "game/room/micro_control.h"
#include "game/scenes/heroine_controls.h"
#include "game/scenes/room_scene.h"
#include "game/state/class_wide.h"
#include "tests/game/room/heroine_fixture.h"

namespace game::test {
namespace {

// Follows a talk-back from the button press to the camera's return, watching the recording, the
// playback source, the heroine's messages and the camera together. The fixture tests press the
// button, keep the app time of the press and then move to times counted from it, checking both
// sides of each change. ListeningRoom instead renders the sound output and measures what would be
// heard. The last group runs the same timeline with the named device absent, to separate the steps
// that need a recording from those that depend on time alone.
class TalkBackTest : public ::testing::Test {
 protected:
  MicroControl& micro() { return room.world.get<MicroControl>("microgameobject"); }
  qv::AudioSource& playback() { return room.source("microgameobject"); }
  qv::Camera& camera() { return *qv::Camera::main(room.world.w.engine); }
  // Presses the talk button and returns the app time of the press.
  double press() {
    room.world.click("PulsaBotonHabla");
    return room.world.w.engine.time().time;
  }
  // Runs to a time counted from the press, not from the last check, so frame rounding doesn't add
  // up along a long timeline.
  void at(double t0, double seconds) { room.runUntil(t0, seconds); }

  TalkRoom room;
};

TEST_F(TalkBackTest, OnePressRunsTheWholeTimeline) {
  room.world.run(1.0);
  const glm::vec3 normal = room.world.room().PosCam;
  // The press comes after a second in the room, so t0 is well away from zero and the Tiempo check
  // can tell a stored press time from the idle value 0.
  const double t0 = press();
  // At once: recording, quiet playback of the looping clip, the room silenced, listening, the close-up.
  EXPECT_TRUE(micro().Grabando);
  EXPECT_FLOAT_EQ(micro().Tiempo(), static_cast<float>(t0));
  EXPECT_TRUE(room.mic()->isRecording("Built-in Microphone"));
  EXPECT_FLOAT_EQ(playback().volume(), 0.05f);
  EXPECT_TRUE(playback().isPlaying());
  EXPECT_TRUE(playback().loop());
  EXPECT_FLOAT_EQ(playback().pitch(), kTalkBackPitch);
  ASSERT_TRUE(playback().clip());
  // The clip is five seconds long but recording and playback last seven, so both have to wrap
  // round, which is why the loop flag matters.
  EXPECT_NEAR(playback().clip()->length(), 5.0, 1e-9);
  EXPECT_EQ(playback().clip()->sampleRate(), 44100);
  EXPECT_TRUE(room.source("MusicaFondo").mute());
  EXPECT_TRUE(room.source("Interface").mute());
  EXPECT_EQ(room.world.heroine.back(), "Escucha");
  EXPECT_FLOAT_EQ(camera().fieldOfView(), 13.8f);
  EXPECT_TRUE(room.world.room().BotonOjosPulsado);
  EXPECT_FALSE(room.world.active("GrabandoImg"));

  at(t0, 0.25);
  EXPECT_TRUE(room.world.active("GrabandoImg")) << "the indicator after 0.2 s";
  EXPECT_EQ(SpineWorld::count(room.world.heroine, "Escucha"), 2) << "and the listening face again";

  at(t0, 2.95);
  EXPECT_FLOAT_EQ(playback().volume(), 0.05f);
  // The rise is checked apart from the field of view, which narrows at once on the press while the
  // height takes time to reach.
  EXPECT_NEAR(camera().transform().position().y, Interface::kFaceHeight, 1e-3f) << "the camera rose to her face";
  at(t0, 3.05);
  EXPECT_FLOAT_EQ(playback().volume(), 1.0f) << "full volume after 3 s";

  at(t0, 3.95);
  EXPECT_TRUE(room.world.active("GrabandoImg"));
  EXPECT_EQ(room.faces, 0);
  EXPECT_FALSE(micro().bHablando);
  at(t0, 4.05);
  EXPECT_FALSE(room.world.active("GrabandoImg")) << "the indicator goes at 4 s";
  EXPECT_TRUE(micro().bHablando);
  EXPECT_EQ(room.faces, 1) << "the talking face starts just after 4 s";
  at(t0, 6.5);
  // That is one face every 0.125 s from 4 s to 6 s. Looking at 6.5 s also shows that the count
  // stops at sixteen.
  EXPECT_EQ(room.faces, 16) << "sixteen faces in two seconds";

  at(t0, 6.95);
  EXPECT_TRUE(micro().Grabando);
  EXPECT_TRUE(playback().isPlaying());
  // She may have been sent to rest earlier, so the count is taken just before the stop and
  // compared as a difference of one.
  const int restsBefore = SpineWorld::count(room.world.heroine, "Reposo");
  at(t0, 7.05);
  EXPECT_FALSE(micro().Grabando);
  EXPECT_FALSE(micro().bHablando);
  // Tiempo goes back to 0 when nothing is being recorded, which marks the talk-back as over.
  EXPECT_EQ(micro().Tiempo(), 0.0f);
  EXPECT_FALSE(playback().isPlaying());
  EXPECT_FALSE(room.mic()->isRecording("Built-in Microphone"));
  EXPECT_EQ(SpineWorld::count(room.world.heroine, "Reposo"), restsBefore + 1);
  EXPECT_TRUE(room.source("MusicaFondo").mute()) << "the room's music was muted before, so it stays muted";
  EXPECT_FALSE(room.source("Interface").mute()) << "the room's own sounds come back";

  at(t0, 7.95);
  EXPECT_FLOAT_EQ(camera().fieldOfView(), 13.8f) << "still close up";
  at(t0, 8.05);
  // The camera returns a second after the sound stops, to the place the room noted before the
  // close-up.
  EXPECT_LT(glm::distance(camera().transform().position(), normal), 1e-5f) << "the camera is back at 8 s";
  EXPECT_FLOAT_EQ(camera().fieldOfView(), Interface::kFieldOfView);
}

TEST_F(TalkBackTest, ASecondPressWithinTheSevenSecondsIsIgnored) {
  room.world.step();
  const double t0 = press();
  auto clip = playback().clip();
  at(t0, 2.0);
  // The same clip, start time and low volume afterwards show that the second press changed
  // nothing. A restart would have made a new clip and moved Tiempo to about t0 + 2.
  press();
  EXPECT_EQ(playback().clip(), clip) << "the recording goes on";
  EXPECT_FLOAT_EQ(micro().Tiempo(), static_cast<float>(t0));
  EXPECT_FLOAT_EQ(playback().volume(), 0.05f);
  at(t0, 6.9);
  EXPECT_EQ(room.faces, 16) << "one talking face";
  at(t0, 7.05);
  // Had the second press restarted the timer, recording would go on until 9 s.
  EXPECT_FALSE(micro().Grabando) << "it stops 7 s after the first press";
  at(t0, 8.05);
  EXPECT_FLOAT_EQ(camera().fieldOfView(), Interface::kFieldOfView);
  EXPECT_FALSE(room.world.active("GrabandoImg"));

  // Once it has stopped, the button records again.
  const double t1 = press();
  EXPECT_TRUE(micro().Grabando);
  // A new press records into a new clip instead of writing over the one from before.
  EXPECT_NE(playback().clip(), clip);
  at(t1, 7.05);
  EXPECT_FALSE(micro().Grabando);
}

TEST_F(TalkBackTest, MusicThatPlayedBeforeThePressPlaysAgainAfterIt) {
  // The room's music is muted by default, as the timeline test shows, so it has to be turned on
  // here to see it come back.
  room.source("MusicaFondo").setMute(false);
  room.world.step();
  const double t0 = press();
  EXPECT_TRUE(room.source("MusicaFondo").mute());
  // Musica keeps the mute state found at the press, not the present one: the source is muted by
  // now, yet the field is false. The stop uses it to decide whether the music returns.
  EXPECT_FALSE(micro().Musica);
  at(t0, 7.05);
  EXPECT_FALSE(room.source("MusicaFondo").mute());
}

TEST_F(TalkBackTest, TheIdleTimerStartsTheSameTalkingFaceWithoutRecording) {
  room.world.run(11.9);
  EXPECT_EQ(room.faces, 0);
  // Reaches 12.2 s, just past the moment when the idle timer goes off at about 12 s.
  room.world.run(0.3);
  EXPECT_GE(room.faces, 1) << "the idle timer's talking face has begun";
  // The sixteen faces take two seconds, so by 14.4 s they have all been shown. The checks after it
  // make sure that this path leaves the microphone alone.
  room.world.run(2.2);
  EXPECT_EQ(room.faces, 16);
  EXPECT_FALSE(micro().Grabando);
  EXPECT_FALSE(room.mic()->isRecording("Built-in Microphone"));
}

TEST_F(TalkBackTest, LeavingTheRoomMidTalkBackClosesTheMicrophoneAndTheNextRoomStartsQuiet) {
  room.world.step();
  press();
  room.world.run(2.0);
  room.world.load("cocina");
  EXPECT_FALSE(room.mic()->isRecording("Built-in Microphone"));
  // ClassWide is an engine service and outlives the scene, so a start time left in it would still
  // be there in the next room. Leaving has to set it back to 0.
  EXPECT_EQ(room.world.w.engine.service<ClassWide>().MicroControl.Tiempo, 0.0f);
  room.world.enterRoom();
  room.world.run(1.0);
  EXPECT_FALSE(room.world.get<MicroControl>("microgameobject").Grabando);
  EXPECT_TRUE(room.source("MusicaFondo").mute()) << "no stale talk-back unmutes the room's music";
}

// [SECTION] what the player hears

// The room in a world whose sound output is rendered frame by frame, with a microphone hearing a 200 Hz hum.
struct ListeningRoom {
  ListeningRoom() {
    qv::Engine& e = w.engine;
    e.addSystem(std::make_unique<qv::UiSystem>(e));
    e.addSystem(std::make_unique<qv::PhysicsSystem>(e));
    e.addSystem(std::make_unique<qv::AnimationSystem>(e));
    e.addSystem(std::make_unique<qv::RenderSystem>(e));
    auto backend = std::make_unique<qv::HeadlessAudioBackend>(qv::HeadlessAudioConfig{.renderEachFrame = true});
    // The audio system takes ownership of the backend on the next line, so a plain pointer is kept
    // for reading the rendered sound. It is valid as long as the engine holds that system.
    output = backend.get();
    e.addSystem(std::make_unique<qv::AudioSystem>(e, std::move(backend)));
    e.addSystem(std::make_unique<qv::Microphone>(
        e, std::make_unique<qv::HeadlessMicrophoneBackend>(std::vector<qv::FakeMicrophone>{
               {"Built-in Microphone", qv::MicFeed::tone(200.0, 0.5f)}})));
    w.load("ActionCheck", buildActionCheck);
    // Her greeting would otherwise mix into the rendered output and spoil the loudness and
    // frequency measured later.
    w.engine.scene()->find("nirelle")->get<qv::AudioSource>()->setMute(true);  // her greeting
    w.step();
  }
  // Channel 0 of what was heard between two times after the press.
  std::vector<float> heard(double from, double to) const {
    // The samples of all channels are interleaved, so frame i of channel 0 is at i * channels:
    // with two channels, frame 10 is at index 20. Times count from the last clearRecorded(), and
    // frames beyond the end of the recording are left out.
    const auto& all = output->recorded();
    const int rate = output->format().sampleRate, channels = output->format().channels;
    std::vector<float> out;
    for (auto i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate); ++i)
      if (i * channels < all.size()) out.push_back(all[i * channels]);
    return out;
  }
  static float rms(const std::vector<float>& v) {
    // Sums in double, because adding many small squares in float would lose precision. An empty
    // stretch gives 0 instead of a division by zero.
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / v.size()));
  }
  // The main frequency, from the sign changes.
  float frequency(const std::vector<float>& v) const {
    int changes = 0;
    for (size_t i = 1; i < v.size(); ++i) changes += (v[i - 1] < 0) != (v[i] < 0);
    // A tone changes sign twice in each period, hence the division by two, and then by the length
    // in seconds. For example, 1800 changes in 3 s give 1800 / 2 / 3 = 300 Hz.
    return changes / 2.0f / (static_cast<float>(v.size()) / output->format().sampleRate);
  }

  qv::test::TestWorld w;
  qv::HeadlessAudioBackend* output = nullptr;
};

TEST(TalkBackVoice, SheAnswersWithTheRecordingAFifthHigherOnceThePlaybackHasLappedTheMicrophone) {
  ListeningRoom room;
  room.w.engine.scene()->find("microgameobject")->send("Graba");
  // Drops what was rendered before the press, so that time 0 in heard() is the press itself.
  room.output->clearRecorded();
  // A fifth higher means about 1.5 times the speed, so the five-second clip wraps after 5 / 1.5 =
  // 3.33 s. The second pass lasts until about 6.67 s, so the window from 3.5 to 6.5 s lies wholly
  // inside it and before the stop at 7 s.
  room.w.run(7.0);
  // The sped-up playback runs ahead of the microphone into the empty clip, and is quiet besides.
  EXPECT_LT(ListeningRoom::rms(room.heard(0.2, 3.2)), 0.01f);
  // After 3.3 s it has lapped the microphone and plays the first five seconds of the recording.
  std::vector<float> answer = room.heard(3.5, 6.5);
  // Checks the loudness first, since a frequency counted from sign changes means nothing on near
  // silence.
  EXPECT_GT(ListeningRoom::rms(answer), 0.2f);
  EXPECT_NEAR(room.frequency(answer), 200.0f * kTalkBackPitch, 6.0f);
}

// [SECTION] no microphone of that name

struct NoDeviceCase {
  // Becomes the last part of the test's name, so it has to be unique and made of characters that
  // GoogleTest accepts in names.
  const char* name;
  // An empty list and no value are different cases: the first gives a microphone system without
  // devices, the second no such system at all.
  std::optional<std::vector<qv::FakeMicrophone>> devices;
};

// Not built on TalkBackTest, whose room is made without arguments. Here the room has to be
// constructed from the devices in the parameter.
class TalkBackWithoutDeviceTest : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(TalkBackWithoutDeviceTest, NoTalkingFaceButTheVolumeChangeAndTheStopStillHappen) {
  TalkRoom room(GetParam().devices);
  room.world.step();
  room.world.click("PulsaBotonHabla");
  const double t0 = room.world.w.engine.time().time;
  MicroControl& micro = room.world.get<MicroControl>("microgameobject");
  qv::AudioSource& playback = room.source("microgameobject");
  // The talk-back counts as running even though no device records, and this is what lets the later
  // steps and the stop take place.
  EXPECT_TRUE(micro.Grabando);
  EXPECT_FALSE(playback.isPlaying()) << "nothing recorded, nothing to play";
  EXPECT_FLOAT_EQ(playback.volume(), 0.05f);
  EXPECT_TRUE(room.source("Interface").mute());
  room.runUntil(t0, 3.05);
  EXPECT_FLOAT_EQ(playback.volume(), 1.0f);
  room.runUntil(t0, 6.95);
  // At 6.95 s a normal press would have shown sixteen faces. The talking face depends on a
  // recording, while the volume change and the stop depend only on the time since the press.
  EXPECT_EQ(room.faces, 0);
  EXPECT_FALSE(micro.bHablando);
  const int restsBefore = SpineWorld::count(room.world.heroine, "Reposo");
  room.runUntil(t0, 7.05);
  EXPECT_FALSE(micro.Grabando);
  EXPECT_EQ(micro.Tiempo(), 0.0f);
  EXPECT_EQ(SpineWorld::count(room.world.heroine, "Reposo"), restsBefore + 1);
  // The room's sounds were silenced at the press, so the stop has to bring them back even when
  // nothing was recorded.
  EXPECT_FALSE(room.source("Interface").mute());
  room.runUntil(t0, 8.05);
  EXPECT_FLOAT_EQ(qv::Camera::main(room.world.w.engine)->fieldOfView(), Interface::kFieldOfView);
}

// A list with only another device, an empty list and no system must all lead to the same timeline.
// The function at the end names each run after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Devices, TalkBackWithoutDeviceTest,
    ::testing::Values(NoDeviceCase{"OnlyAHeadset", std::vector<qv::FakeMicrophone>{
                                                       {"Headset Microphone", qv::MicFeed::tone(660, 0.25f)}}},
                      NoDeviceCase{"NoDevices", std::vector<qv::FakeMicrophone>{}},
                      NoDeviceCase{"NoMicrophoneSystem", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
