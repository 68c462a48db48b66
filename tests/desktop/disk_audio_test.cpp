// SDL audio for real, through its disk driver: a known tone fed to the capture device must turn up in the
// microphone's looping clip, and a one-shot played on a source must turn up in the output file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/microphone.h"
#include "engine/desktop/sdl_audio_backend.h"
#include "engine/desktop/sdl_microphone_backend.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Relative power of `frequency` in the samples (a Goertzel filter over the whole span, normalised so that a
// full-scale sine at that frequency gives about 0.5).
double toneStrength(const std::vector<float>& x, double frequency, int rate) {
  if (x.empty()) return 0.0;
  double w = 2.0 * std::numbers::pi * frequency / rate, c = 2.0 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * power / (static_cast<double>(x.size()) * static_cast<double>(x.size()));
}

void writeRawTone(const fs::path& file, double frequency, float amplitude, double seconds, int rate) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
    float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
  }
}

// Runs frames on the real clock, as the desktop loop does.
void runRealTime(test::TestWorld& w, double seconds) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now(), last = start;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    w.platform.advance(dt);
    w.engine.frame(dt);
  }
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = dir_.path() / "microphone.raw";
    out_ = dir_.path() / "speakers.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", in_.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
  }
  test::TempDir dir_;
  fs::path in_, out_;
};

TEST_F(DiskAudio, AToneFedToTheMicrophoneIsInTheRecordedClip) {
  constexpr int kRate = 44100;
  writeRawTone(in_, 523.25, 0.5f, 4.0, kRate);
  test::TestWorld w;
  auto& mic = w.engine.addSystem(std::make_unique<Microphone>(w.engine, std::make_unique<SdlMicrophoneBackend>()));
  ASSERT_FALSE(mic.devices().empty()) << "the disk driver offers one capture device";
  // No device has the game's name here: it means the default capture device.
  std::shared_ptr<AudioClip> clip = mic.start("Built-in Microphone", true, 5, kRate);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(mic.isRecording("Built-in Microphone"));
  runRealTime(w, 1.2);
  int64_t written = mic.position("Built-in Microphone");
  ASSERT_GT(written, kRate / 2) << "about a second should have arrived";
  std::vector<float> all = clip->copySamples();
  std::vector<float> recorded(all.begin(), all.begin() + written);
  EXPECT_GT(toneStrength(recorded, 523.25, kRate), 0.05);
  EXPECT_LT(toneStrength(recorded, 440.0, kRate), 0.01);
  double rms = 0;
  for (float v : recorded) rms += v * v;
  EXPECT_NEAR(std::sqrt(rms / static_cast<double>(recorded.size())), 0.5 / std::sqrt(2.0), 0.03);
  mic.end("Built-in Microphone");
  EXPECT_FALSE(mic.isRecording("Built-in Microphone"));
}

TEST_F(DiskAudio, AOneShotIsMixedIntoTheOutput) {
  writeRawTone(in_, 100, 0, 0.1, 48000);  // the driver wants an input file even when only playing
  {
    test::TestWorld w;
    auto& audio = w.engine.addSystem(std::make_unique<AudioSystem>(w.engine, std::make_unique<SdlAudioBackend>()));
    ASSERT_TRUE(audio.outputOpen());
    AudioSource* source = nullptr;
    w.load("sound", [&source](Scene& s) { source = &s.create("Speaker").add<AudioSource>(); });
    runRealTime(w, 0.3);
    source->playOneShot(AudioClip::tone("chime", 1000.0, 0.4, 44100, 0.6f));
    runRealTime(w, 0.9);
  }  // closing the device finishes the file
  std::ifstream again(out_, std::ios::binary | std::ios::ate);
  auto bytes = static_cast<size_t>(again.tellg());
  again.seekg(0);
  std::vector<float> out(bytes / sizeof(float));
  again.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
  ASSERT_GT(out.size(), 48000u) << "about a second of output";
  std::vector<float> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  // Before the one-shot: silence; somewhere after it: the chime.
  std::vector<float> start(left.begin(), left.begin() + 4800);
  EXPECT_LT(toneStrength(start, 1000.0, 48000), 1e-6);
  double best = 0;
  for (size_t at = 0; at + 4800 <= left.size(); at += 2400)
    best = std::max(best, toneStrength({left.begin() + at, left.begin() + at + 4800}, 1000.0, 48000));
  EXPECT_GT(best, 0.05);
}

}  // namespace
}  // namespace qv
