// The microphone: fake devices filling looping clips, wrapping, non-looping recordings, unknown devices.
#include <gtest/gtest.h>

#include "engine/audio/wav_file.h"
#include "tests/engine/audio/audio_world.h"

namespace qv::test {
namespace {

// Records from fake microphones into clips and measures what arrived. Each test starts a device
// through a.mic, gets the clip back at once and then runs simulated time, during which the
// device's feed is written into that same clip. Pitch and loudness are read back with the
// zero-crossing and Goertzel helpers; the built-in device delivers 440 Hz at amplitude 0.5 until
// setFeed() changes it. At this rate one second of recording moves the position by 44100.
constexpr int kMicRate = 44100;
const std::string kBuiltIn = "Built-in Microphone";

// Copies the part between two times in seconds: 1.0 to 5.0 at 44100 Hz gives samples 44100 up to
// 220500. The index ignores channels, so the clip must be mono, and `to` must not exceed its
// length because nothing is clamped here.
std::vector<float> clipRange(const AudioClip& clip, double from, double to) {
  std::vector<float> all = clip.copySamples();
  return std::vector<float>(all.begin() + static_cast<long>(from * clip.sampleRate()),
                            all.begin() + static_cast<long>(to * clip.sampleRate()));
}

TEST(Microphone, TheDefaultDevicesIncludeTheBuiltInOne) {
  AudioWorld a;
  std::vector<std::string> names = a.mic->devices();
  EXPECT_NE(std::find(names.begin(), names.end(), kBuiltIn), names.end());
}

TEST(Microphone, ALoopingClipFillsWithTheDevicesToneAsTimeGoes) {
  AudioWorld a;
  std::shared_ptr<AudioClip> clip = a.mic->start(kBuiltIn, true, 5, kMicRate);
  ASSERT_NE(clip, nullptr);
  // The clip has its full length from the start; recording fills it in and does not make it grow.
  EXPECT_EQ(clip->samples(), 5 * kMicRate);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), kMicRate);
  EXPECT_TRUE(a.mic->isRecording(kBuiltIn));
  EXPECT_EQ(a.mic->position(kBuiltIn), 0);

  a.w.run(1.0);
  EXPECT_EQ(a.mic->position(kBuiltIn), kMicRate);
  std::vector<float> heard = clipRange(*clip, 0.0, 1.0);
  EXPECT_NEAR(zeroCrossingFrequency(heard, kMicRate), 440.0, 2.0);
  EXPECT_NEAR(goertzel(heard, 440, kMicRate), 0.5, 0.01);
  // The unrecorded part is exact silence, so no tolerance is needed.
  EXPECT_EQ(rms(clipRange(*clip, 1.0, 5.0)), 0.0);  // not reached yet
}

TEST(Microphone, ALoopingRecordingWrapsAndOverwritesFromTheStart) {
  AudioWorld a;
  std::shared_ptr<AudioClip> clip = a.mic->start("", true, 5, kMicRate);  // the default device
  ASSERT_NE(clip, nullptr);
  // Five seconds fill the clip exactly, and the position wraps to 0 instead of standing at 220500.
  a.w.run(5.0);
  EXPECT_EQ(a.mic->position(kBuiltIn), 0);
  // Another pitch and loudness tell the overwritten second from the four that remain of the first
  // pass.
  a.mics->setFeed(kBuiltIn, MicFeed::tone(880, 0.25f));
  a.w.run(1.0);
  EXPECT_TRUE(a.mic->isRecording(""));
  EXPECT_EQ(a.mic->position(kBuiltIn), kMicRate);
  EXPECT_NEAR(goertzel(clipRange(*clip, 0.0, 1.0), 880, kMicRate), 0.25, 0.01);
  EXPECT_NEAR(goertzel(clipRange(*clip, 1.0, 5.0), 440, kMicRate), 0.5, 0.01);
}

TEST(Microphone, ANonLoopingRecordingStopsWhenItsClipIsFull) {
  AudioWorld a;
  std::shared_ptr<AudioClip> clip = a.mic->start(kBuiltIn, false, 1, 16000);
  // Half a second longer than the clip: recording ends by itself at 1 s, and the position then
  // reads 0 as for an idle device.
  a.w.run(1.5);
  EXPECT_FALSE(a.mic->isRecording(kBuiltIn));
  EXPECT_EQ(a.mic->position(kBuiltIn), 0);
  EXPECT_NEAR(goertzel(clipRange(*clip, 0.0, 1.0), 440, 16000), 0.5, 0.01);
}

TEST(Microphone, EndStopsTheRecordingAndKeepsTheClip) {
  AudioWorld a;
  std::shared_ptr<AudioClip> clip = a.mic->start(kBuiltIn, true, 5, kMicRate);
  a.w.run(0.5);
  a.mic->end(kBuiltIn);
  EXPECT_FALSE(a.mic->isRecording(kBuiltIn));
  // Time goes on after end(), so silence from 0.5 to 1.0 s shows that nothing more is written.
  a.w.run(0.5);
  EXPECT_GT(rms(clipRange(*clip, 0.0, 0.5)), 0.3);
  EXPECT_EQ(rms(clipRange(*clip, 0.5, 1.0)), 0.0);
  // A second start gives a fresh clip.
  std::shared_ptr<AudioClip> again = a.mic->start(kBuiltIn, true, 5, kMicRate);
  EXPECT_NE(again, clip);
}

TEST(Microphone, UnknownDevicesAndBadSettingsGiveNullAndOneLogLine) {
  AudioWorld a;
  struct Case {
    std::string device;
    int seconds, rate;
  };
  // Each case has a single fault: an unknown device, no length, too low a rate, too long a clip.
  for (const Case& c : {Case{"Studio Mic", 5, kMicRate}, Case{kBuiltIn, 0, kMicRate}, Case{kBuiltIn, 5, 10},
                        Case{kBuiltIn, 99999, kMicRate}}) {
    // Drained in each round, so every refusal must account for exactly one line of its own.
    a.w.engine.log().drain();
    EXPECT_EQ(a.mic->start(c.device, true, c.seconds, c.rate), nullptr) << c.device;
    EXPECT_EQ(a.w.engine.log().drain().size(), 1u);
  }
  // Asking about or ending an unknown device is harmless: it gives false, 0 or no effect.
  EXPECT_FALSE(a.mic->isRecording("Studio Mic"));
  EXPECT_EQ(a.mic->position("Studio Mic"), 0);
  a.mic->end("Studio Mic");
  EXPECT_FALSE(a.mic->isRecording(kBuiltIn));
}

TEST(Microphone, ADeviceFedFromAWavFileHearsThatFile) {
  AudioWorld a;
  auto file = a.w.dir.path() / "voice.wav";
  // The file is half as long as the stretch recorded below, so the feed has to repeat. At 300 Hz
  // it holds 150 whole cycles and joins without a jump, and its 16000 Hz are converted to the
  // recording's rate.
  ASSERT_EQ(WavFile::save(*AudioClip::tone("voice", 300, 0.5, 16000, 0.4f, 2), file), "");
  ASSERT_EQ(a.mics->addDeviceFromWav("Line In", file), "");
  EXPECT_NE(a.mics->addDeviceFromWav("Broken", a.w.dir.path() / "missing.wav"), "");
  std::shared_ptr<AudioClip> clip = a.mic->start("Line In", true, 2, kMicRate);
  ASSERT_NE(clip, nullptr);
  a.w.run(1.0);
  std::vector<float> heard = clipRange(*clip, 0.0, 1.0);
  EXPECT_NEAR(zeroCrossingFrequency(heard, kMicRate), 300.0, 3.0);
  EXPECT_NEAR(goertzel(heard, 300, kMicRate), 0.4, 0.02);
}

// The talk-back: the looping recording played at a raised pitch on a source while it is being recorded.
TEST(Microphone, TheRecordingPlaysBackAtARaisedPitchWhileItFills) {
  AudioWorld a;
  AudioSource& aud = a.speaker([](AudioSource& s) {
    s.setPitch(1.5f);
    s.setLoop(true);
  });
  std::shared_ptr<AudioClip> clip = a.mic->start(kBuiltIn, true, 5, kMicRate);
  aud.setClip(clip);
  aud.play();
  aud.setVolume(0.05f);
  a.w.step();
  // The voice plays 1.5 times faster than the recording fills: stay within what has been written.
  a.w.run(1.0);
  aud.setVolume(1.0f);
  // Back to the start, where about a second has been recorded. Rendering 0.5 s at pitch 1.5 reads
  // 0.75 s of it, and 440 Hz comes out as 660.
  aud.setTime(0.0);
  a.w.step();
  std::vector<float> out = a.render(0.5);
  EXPECT_NEAR(zeroCrossingFrequency(out, AudioWorld::kRate), 660.0, 4.0);
  EXPECT_NEAR(goertzel(out, 660, AudioWorld::kRate), 0.5, 0.02);
}

}  // namespace
}  // namespace qv::test
