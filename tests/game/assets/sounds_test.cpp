// The synthesiser's clips: of the right length, audible, never clipping, starting without a click; music
// loops join up; the voice comes from spoken files when they exist and from chirps otherwise.
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/assets/sounds.h"
#include "engine/core/engine.h"
#include "game/assets/synth.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Each clip is rendered in memory and judged by numbers rather than by ear. measure() reduces the
// samples to a peak and an RMS, and the tests hold these, the sample count and the first and last
// samples against limits. The Synthesiser tests call the recipes directly, while the SoundLibrary
// tests go through Sounds, which keeps clips by name and can have them made on a worker thread.
struct Level {
  float peak = 0.0f;
  double rms = 0.0;
};

// Until the last step rms holds the plain sum of squares, kept in double so that long clips lose
// little precision. Samples 0.5 and -0.5 give a peak of 0.5 and an RMS of 0.5. An empty clip gives
// zero for both instead of dividing by zero, so it fails the loudness checks.
Level measure(const qv::AudioClip& clip) {
  Level l;
  auto s = clip.copySamples();
  for (float v : s) {
    l.peak = std::max(l.peak, std::fabs(v));
    l.rms += static_cast<double>(v) * v;
  }
  l.rms = s.empty() ? 0.0 : std::sqrt(l.rms / static_cast<double>(s.size()));
  return l;
}

struct Recipe {
  const char* name;
  std::function<std::shared_ptr<qv::AudioClip>()> make;
  double seconds;
};

TEST(Synthesiser, EffectsHaveTheirLengthAreAudibleAndNeverClip) {
  const Recipe recipes[] = {
      {"click", recipes::click, 0.06},   {"chime", recipes::chime, 1.0},     {"whoosh", recipes::whoosh, 0.6},
      {"pop", recipes::pop, 0.14},       {"sparkle", recipes::sparkle, 0.8}, {"Adios", recipes::adios, 0.75},
      {"Relax", recipes::relax, 1.5},    {"pulse", recipes::pulse, 0.4},
  };
  for (const Recipe& r : recipes) {
    SCOPED_TRACE(r.name);
    auto clip = r.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), r.name);
    EXPECT_EQ(clip->sampleRate(), Synth::kSampleRate);
    // Lengths such as 0.06 have no exact binary form, so the product is rounded to the nearest
    // whole sample before the exact comparison.
    EXPECT_EQ(clip->samples(), std::llround(r.seconds * Synth::kSampleRate));
    Level l = measure(*clip);
    EXPECT_GT(l.rms, 0.01);
    EXPECT_GT(l.peak, 0.2f);
    EXPECT_LE(l.peak, 0.9f);
    auto s = clip->copySamples();
    EXPECT_LT(std::fabs(s.front()), 1e-3f);  // faded in: no click at the start
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
  }
}

TEST(Synthesiser, TheFarewellIsTwoNotesFallingInPitch) {
  auto clip = recipes::adios();
  auto s = clip->copySamples();
  // Zero crossings per second in each half: the second note is lower.
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    // A wave changes sign twice per cycle, so over equal times more changes mean a higher pitch:
    // 440 Hz gives about 114 in 0.13 s. Zero counts as positive, and i starts one past from
    // because the sample before it is read.
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  // Both windows last 0.13 s, so their raw counts compare directly. Change one length and the
  // other must follow.
  size_t a = static_cast<size_t>(0.05 * Synth::kSampleRate), b = static_cast<size_t>(0.18 * Synth::kSampleRate);
  size_t c = static_cast<size_t>(0.32 * Synth::kSampleRate), d = static_cast<size_t>(0.45 * Synth::kSampleRate);
  EXPECT_GT(crossings(a, b), crossings(c, d));
}

TEST(Synthesiser, MusicLoopsAreLongSoftAndJoinWithoutAJump) {
  for (Music m : {Music::Title, Music::Room, Music::Play}) {
    auto clip = recipes::music(m);
    EXPECT_GT(clip->length(), 7.0);
    Level l = measure(*clip);
    EXPECT_GT(l.rms, 0.02);
    EXPECT_LE(l.peak, 0.7f);
    auto s = clip->copySamples();
    // When the clip repeats, its last sample is followed by its first, so a large difference
    // between them would be heard as a click.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
  }
}

TEST(Synthesiser, IsDeterministic) {
  EXPECT_EQ(recipes::sparkle()->copySamples(), recipes::sparkle()->copySamples());
  EXPECT_EQ(recipes::chirps("x", 5, 3)->copySamples(), recipes::chirps("x", 5, 3)->copySamples());
  EXPECT_NE(recipes::chirps("x", 5, 3)->copySamples(), recipes::chirps("x", 5, 4)->copySamples());
}

TEST(SoundLibrary, SharesClipsAndGivesSixAudiblePhrases) {
  qv::test::TestWorld w;
  Sounds& s = w.engine.service<Sounds>();
  EXPECT_EQ(s.click(), s.click());
  EXPECT_EQ(s.adios()->name(), "Adios");
  auto phrases = s.phrases();
  ASSERT_EQ(phrases.size(), static_cast<size_t>(Sounds::kPhraseCount));
  for (const auto& p : phrases) {
    EXPECT_GT(p->length(), 0.3);
    EXPECT_GT(measure(*p).rms, 0.01);
  }
  EXPECT_GT(s.hola()->length(), 0.2);
  // Built with espeak-ng, the voice is the spoken one.
  if (std::filesystem::exists(s.speechFolder() / "hola.wav")) {
    EXPECT_TRUE(s.spokenVoice());
  }
}

TEST(SoundLibrary, AClipMadeOnAWorkerIsMadeOnceAndSharedWithEveryoneWhoAsks) {
  Sounds s;
  std::atomic<int> made{0};
  std::atomic<bool> offMainThread{false};
  const std::thread::id main = std::this_thread::get_id();
  // The maker runs on another thread and writes to these locals by reference, hence the atomics.
  // The get() below waits for it before they are read.
  Sounds::Make make = [&] {
    ++made;
    offMainThread = std::this_thread::get_id() != main;
    return recipes::chime();
  };
  qv::PendingClip first = s.soon("chime", make);
  qv::PendingClip second = s.soon("chime", make);
  // The second request joins the first under the same name, even if the clip is still being made.
  EXPECT_EQ(s.size(), 1u);
  std::shared_ptr<qv::AudioClip> got = s.get("chime", make);  // waits for the worker
  ASSERT_TRUE(got);
  EXPECT_EQ(first.get(), got);
  EXPECT_EQ(second.get(), got);
  EXPECT_EQ(s.soon("chime", make).get(), got);  // made already: ready at once
  EXPECT_EQ(made.load(), 1);
  EXPECT_TRUE(offMainThread.load());
  EXPECT_EQ(got->copySamples(), recipes::chime()->copySamples());
  // A maker that gives nothing leaves a silent clip, as get() does, not a null one.
  qv::PendingClip nothing = s.soon("nothing", [] { return std::shared_ptr<qv::AudioClip>(); });
  ASSERT_TRUE(nothing.get());
  EXPECT_EQ(nothing.get()->name(), "nothing");
}

TEST(SoundLibrary, MissingOrBrokenSpeechFilesFallBackToChirps) {
  qv::test::TempDir dir;
  {
    // The inner block closes the stream, so the bytes are on disk before Sounds looks for them.
    std::ofstream bad(dir.path() / "hola.wav", std::ios::binary);
    bad << "RIFF not really a wave";
  }
  Sounds s(dir.path());
  auto hola = s.hola();
  ASSERT_TRUE(hola);
  EXPECT_FALSE(s.spokenVoice());
  EXPECT_GT(measure(*hola).rms, 0.01);
  // Here the folder itself is absent, where above a file was present but unreadable. Both must end
  // in chirps.
  Sounds none("/no/such/folder");
  EXPECT_EQ(none.phrases().size(), static_cast<size_t>(Sounds::kPhraseCount));
  EXPECT_FALSE(none.spokenVoice());
}

}  // namespace
}  // namespace game
