// What the mixer makes of the sources: gain, mute, pitch, looping, one-shots, formats, and the thread hand-over.
#include <chrono>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/audio_listener.h"
#include "tests/engine/audio/audio_world.h"

namespace qv::test {
namespace {

constexpr int kRate = AudioWorld::kRate;

struct GainCase {
  const char* name;
  std::function<void(AudioWorld&, AudioSource&)> setup;
  double gain;  // expected output amplitude relative to the clip's
};

class MixGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixGain, VolumeMuteAndMasterSettings) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(AudioClip::tone("hum", 500, 1.0, kRate, 0.8f));
    src.setLoop(true);
  });
  s.play();
  GetParam().setup(a, s);
  a.w.step();
  std::vector<float> out = a.render(0.2);
  EXPECT_NEAR(goertzel(out, 500, kRate), 0.8 * GetParam().gain, 0.01) << GetParam().name;
  if (GetParam().gain == 0) {
    EXPECT_EQ(rms(out), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixGain,
    ::testing::Values(GainCase{"full", [](AudioWorld&, AudioSource&) {}, 1.0},
                      GainCase{"volume", [](AudioWorld&, AudioSource& s) { s.setVolume(0.25f); }, 0.25},
                      GainCase{"mute", [](AudioWorld&, AudioSource& s) { s.setMute(true); }, 0.0},
                      GainCase{"master", [](AudioWorld& a, AudioSource& s) {
                                 a.audio->setMasterVolume(0.5f);
                                 s.setVolume(0.5f);
                               }, 0.25},
                      GainCase{"master mute", [](AudioWorld& a, AudioSource&) { a.audio->setMasterMute(true); }, 0.0},
                      GainCase{"listener volume",
                               [](AudioWorld& a, AudioSource&) {
                                 a.w.engine.scene()->create("cam").add<AudioListener>().setVolume(0.1f);
                               }, 0.1},
                      GainCase{"listener pause",
                               [](AudioWorld& a, AudioSource&) {
                                 a.w.engine.scene()->create("cam").add<AudioListener>().setPaused(true);
                               }, 0.0},
                      GainCase{"disabled", [](AudioWorld&, AudioSource& s) { s.setEnabled(false); }, 0.0},
                      GainCase{"inactive", [](AudioWorld&, AudioSource& s) { s.gameObject().setActive(false); }, 0.0},
                      GainCase{"stopped", [](AudioWorld&, AudioSource& s) { s.stop(); }, 0.0}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(AudioMix, AMutedSourceKeepsMovingAndUnmutesWhereItHasGot) {
  AudioWorld a;
  // First half silent, second half a tone: what is heard after unmuting tells where the voice is.
  std::vector<float> pcm(kRate, 0.0f);
  for (int i = kRate / 2; i < kRate; ++i) pcm[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 700 * i / kRate));
  AudioSource& s = a.speaker([&](AudioSource& src) { src.setClip(AudioClip::fromPcm("half", pcm, 1, kRate)); });
  s.play();
  s.setMute(true);
  a.w.step();
  EXPECT_EQ(rms(a.render(0.6)), 0.0);
  s.setMute(false);
  a.w.step();
  EXPECT_NEAR(goertzel(a.render(0.2), 700, kRate), 0.5, 0.02);
}

TEST(AudioMix, PitchResamplesAndClipRatesAreConverted) {
  struct Case {
    int clipRate;
    float pitch;
    double heard;
  };
  for (Case c : {Case{kRate, 1.5f, 660}, Case{22050, 1.0f, 440}, Case{8000, 0.5f, 220}, Case{44100, 2.0f, 880}}) {
    AudioWorld a;
    AudioSource& s = a.speaker([&](AudioSource& src) {
      src.setClip(AudioClip::tone("a4", 440, 2.0, c.clipRate, 0.5f));
      src.setLoop(true);
      src.setPitch(c.pitch);
    });
    s.play();
    a.w.step();
    std::vector<float> out = a.render(0.5);
    EXPECT_NEAR(zeroCrossingFrequency(out, kRate), c.heard, 4) << c.clipRate << " Hz clip at pitch " << c.pitch;
    EXPECT_GT(goertzel(out, c.heard, kRate), 0.45);
  }
}

TEST(AudioMix, NonLoopingClipsFallSilentAtTheirEndLoopingOnesGoOn) {
  for (bool loop : {false, true}) {
    AudioWorld a;
    AudioSource& s = a.speaker([&](AudioSource& src) {
      src.setClip(AudioClip::tone("short", 1000, 0.2, kRate, 0.5f));
      src.setLoop(loop);
    });
    s.play();
    a.w.step();  // the mixer starts where the frame left the clip, 1/60 s in
    std::vector<float> out = a.render(0.4);
    EXPECT_NEAR(goertzel(window(out, 0.0, 0.15, kRate), 1000, kRate), 0.5, 0.02);
    EXPECT_NEAR(goertzel(window(out, 0.2, 0.35, kRate), 1000, kRate), loop ? 0.5 : 0.0, 0.02) << loop;
  }
}

// Plays a one-shot from its update at a given frame, as game code does.
class Clicker : public Behaviour {
 public:
  std::shared_ptr<AudioClip> click;
  uint64_t atFrame = 0;
  void update() override {
    if (time().frameCount == atFrame) gameObject().get<AudioSource>()->playOneShot(click, 0.8f);
  }
};

TEST(AudioMix, AOneShotIsHeardFromTheFrameThatPlaysIt) {
  AudioWorld a(HeadlessAudioConfig{.renderEachFrame = true});
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(AudioClip::tone("music", 220, 1.0, kRate, 0.2f));
    src.setLoop(true);
    Clicker& c = src.gameObject().add<Clicker>();
    c.click = AudioClip::tone("click", 1500, 0.1, kRate, 0.5f);
    c.atFrame = 31;
  });
  s.play();
  a.w.step(60);
  const std::vector<float>& out = a.output->recorded();
  ASSERT_NEAR(static_cast<double>(out.size()), kRate, 1.0);
  auto at = [&](double from, double to, double f) { return goertzel(window(out, from, to, kRate), f, kRate); };
  EXPECT_NEAR(at(0.0, 0.5, 220), 0.2, 0.01);
  EXPECT_LT(at(0.0, 0.5, 1500), 0.005);
  EXPECT_NEAR(at(0.5, 0.6, 1500), 0.5 * 0.8, 0.02);  // frame 31 renders from 0.5 s on
  EXPECT_NEAR(at(0.5, 0.6, 220), 0.2, 0.01);         // the music goes on under it
  EXPECT_LT(at(0.61, 1.0, 1500), 0.005);
}

TEST(AudioMix, OverlappingOneShotsAddUpAndStopEndsThem) {
  AudioWorld a;
  AudioSource& s = a.speaker();
  auto click = AudioClip::tone("click", 1200, 0.5, kRate, 0.2f);
  s.playOneShot(click);
  s.playOneShot(click);  // in phase: twice the amplitude
  a.w.step();
  EXPECT_NEAR(goertzel(a.render(0.1), 1200, kRate), 0.4, 0.01);
  s.stop();
  a.w.step();
  EXPECT_EQ(rms(a.render(0.1)), 0.0);
}

TEST(AudioMix, SeekingWhilePlayingMovesTheMixersVoice) {
  AudioWorld a;
  std::vector<float> pcm(kRate, 0.0f);
  for (int i = kRate / 2; i < kRate; ++i) pcm[i] = 0.5f;
  AudioSource& s = a.speaker([&](AudioSource& src) { src.setClip(AudioClip::fromPcm("step", pcm, 1, kRate)); });
  s.play();
  a.w.step();
  EXPECT_EQ(rms(a.render(0.1)), 0.0);
  s.setTime(0.6);
  a.w.step();
  EXPECT_NEAR(rms(a.render(0.1)), 0.5, 1e-6);
}

TEST(AudioMix, ChannelLayouts) {
  // A mono clip goes to both channels of a stereo output; a stereo clip to a mono output is averaged.
  {
    AudioWorld a({}, 2);
    AudioSource& s = a.speaker([](AudioSource& src) { src.setClip(AudioClip::fromPcm("dc", std::vector<float>(4800, 0.5f), 1, kRate)); });
    s.play();
    a.w.step();
    std::vector<float> out = a.output->render(100);
    ASSERT_EQ(out.size(), 200u);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
  }
  {
    AudioWorld a;
    std::vector<float> lr;
    for (int i = 0; i < 4800; ++i) lr.insert(lr.end(), {0.6f, 0.2f});
    AudioSource& s = a.speaker([&](AudioSource& src) { src.setClip(AudioClip::fromPcm("lr", lr, 2, kRate)); });
    s.play();
    a.w.step();
    std::vector<float> out = a.output->render(100);
    EXPECT_NEAR(out[50], 0.4f, AudioClip::kToFloat) << "stereo down to mono: the mean, to a 16-bit step";
  }
}

TEST(AudioMix, TheSumIsClippedToFullScale) {
  AudioWorld a;
  AudioSource& s = a.speaker();
  auto loud = AudioClip::fromPcm("loud", std::vector<float>(4800, 0.9f), 1, kRate);
  s.playOneShot(loud, 4.0f);
  a.w.step();
  for (float v : a.output->render(1000)) ASSERT_EQ(v, 1.0f);
}

TEST(AudioMix, NoOutputDeviceIsOneLogLineAndTheModelStillRuns) {
  AudioWorld a(HeadlessAudioConfig{.noDevice = true});
  EXPECT_FALSE(a.audio->outputOpen());
  EXPECT_TRUE(a.w.engine.log().contains("no output device"));
  AudioSource& s = a.speaker([](AudioSource& src) { src.setClip(AudioClip::tone("t", 440, 1.0, kRate)); });
  s.play();
  a.w.step(6);
  EXPECT_NEAR(s.time(), 0.1, 1e-3);
  EXPECT_EQ(rms(a.render(0.1)), 0.0);
}

TEST(AudioMix, AppInTheBackgroundSilencesTheDeviceAtOnce) {
  AudioWorld a;
  AudioSource& s = a.speaker([](AudioSource& src) {
    src.setClip(AudioClip::tone("t", 440, 1.0, kRate));
    src.setLoop(true);
  });
  s.play();
  a.w.step();
  a.w.engine.pause();
  EXPECT_EQ(rms(a.render(0.1)), 0.0);
  a.w.engine.resume();
  a.w.step();
  EXPECT_GT(rms(a.render(0.1)), 0.3);
}

// A device thread pulls while the game thread plays, changes and destroys sources: no torn state, no crash
// (meant to be run under the sanitizers), and sound comes out.
TEST(AudioMix, DeviceThreadPullsWhileTheGameChangesSources) {
  AudioWorld a;
  auto tone = AudioClip::tone("t", 300, 0.5, kRate, 0.3f);
  a.speaker([&](AudioSource& bed) {  // plays throughout, however late the device thread starts
    bed.setClip(tone);
    bed.setLoop(true);
    bed.setPlayOnAwake(true);
  });
  Scene& scene = *a.w.engine.scene();
  std::atomic<bool> done{false};
  std::atomic<int> loudBlocks{0};
  std::thread device([&] {
    while (!done.load()) {
      a.output->render(0);  // a zero-length pull is harmless
      std::vector<float> b = a.output->render(256);
      if (rms(b) > 0.01) ++loudBlocks;
    }
  });
  for (int i = 0; i < 200; ++i) {
    GameObject& o = scene.create("voice" + std::to_string(i));
    AudioSource& s = o.add<AudioSource>();
    s.setClip(tone);
    s.setPitch(0.5f + static_cast<float>(i % 5) * 0.3f);
    s.play();
    s.playOneShot(tone, 0.5f);
    if (i % 3 == 0) scene.destroy(o);
    a.w.step();
  }
  // Keep frames coming until the device has had a chance to hear something: on a loaded machine the device
  // thread may not have run at all yet, so wait in real time (up to 10 s), yielding between frames.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (loudBlocks.load() == 0 && std::chrono::steady_clock::now() < until) {
    a.w.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  device.join();
  EXPECT_GT(loudBlocks.load(), 0);
}

}  // namespace
}  // namespace qv::test
