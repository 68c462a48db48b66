// WAV files: round trips, the chunk walker's leniency where it is safe, and clear errors for bad files.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/audio/wav_file.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void add16(Bytes& b, uint16_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void add32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Takes exactly four characters, so a shorter tag needs its padding, as in "fmt " with the space.
void addTag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// Builds the 16-byte body of a format chunk, by default mono 16-bit PCM at 8000 Hz. A negative
// blockAlign means the matching value, for example 2 channels * 16 bits / 8 = 4; any other value
// is written as given, so a test can make it disagree.
Bytes fmtBody(uint16_t format = 1, uint16_t channels = 1, uint32_t rate = 8000, uint16_t bits = 16,
              int blockAlign = -1) {
  Bytes f;
  add16(f, format);
  add16(f, channels);
  add32(f, rate);
  add32(f, rate * channels * bits / 8);
  add16(f, static_cast<uint16_t>(blockAlign < 0 ? channels * bits / 8 : blockAlign));
  add16(f, bits);
  return f;
}

// Appends a chunk whose size field is the body's real length unless `declared` gives another. A
// body of odd length gets a padding byte that the size leaves out: three bytes are declared as 3
// but take up 4. The 64-bit type leaves room for both the -1 default and sizes near the 32-bit
// limit.
void addChunk(Bytes& b, const char* tag, const Bytes& body, int64_t declared = -1) {
  addTag(b, tag);
  add32(b, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
  for (uint8_t x : body) b.push_back(x);
  if (body.size() % 2) b.push_back(0);
}

// Wraps the chunks in a RIFF header. Its size field counts "WAVE" and the chunks but not the eight
// bytes of tag and size before them, so with no chunks it is 4.
Bytes riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  Bytes inner;
  addTag(inner, "WAVE");
  for (const auto& [tag, body] : chunks) addChunk(inner, tag, body);
  Bytes b;
  addTag(b, "RIFF");
  add32(b, static_cast<uint32_t>(inner.size()));
  for (uint8_t x : inner) b.push_back(x);
  return b;
}

Bytes pcm16(std::initializer_list<int16_t> v) {
  Bytes b;
  for (int16_t s : v) add16(b, static_cast<uint16_t>(s));
  return b;
}

TEST(WavFile, RoundTripKeepsChannelsRateAndSamples) {
  TempDir dir;
  std::vector<float> lr;
  // The channels differ, a sine on the left and a constant on the right, so swapped or mixed
  // channels would fail the comparison.
  for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {std::sin(i * 0.05f) * 0.9f, -0.25f});
  auto clip = AudioClip::fromPcm("two", lr, 2, 22050);
  auto file = dir.path() / "two.wav";
  ASSERT_EQ(WavFile::save(*clip, file), "");
  WavFile::Loaded back = WavFile::load(file);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.clip->name(), "two");
  EXPECT_EQ(back.clip->channels(), 2);
  EXPECT_EQ(back.clip->sampleRate(), 22050);
  // samples() counts per channel: 2000 floats in two channels are 1000.
  EXPECT_EQ(back.clip->samples(), 1000);
  std::vector<float> got = back.clip->copySamples();
  // Rounding to 16 bits may move a sample by half a step of 1/32768; the rest allows for float
  // error.
  for (size_t i = 0; i < lr.size(); ++i) ASSERT_NEAR(got[i], lr[i], 0.5 / 32768 + 1e-7) << i;
}

TEST(WavFile, OutOfRangeSamplesAreClippedNotWrapped) {
  auto clip = AudioClip::fromPcm("hot", {1.5f, -3.0f, std::nanf("")}, 1, 8000);
  WavFile::Loaded back = WavFile::decode(WavFile::encode(*clip), "hot");
  ASSERT_TRUE(back);
  std::vector<float> s = back.clip->copySamples();
  // The largest 16-bit value is 32767, which reads back slightly below 1, while -32768 gives
  // exactly -1. That is why just this check has a tolerance.
  EXPECT_NEAR(s[0], 1.0f, 1e-4);
  EXPECT_EQ(s[1], -1.0f);
  EXPECT_EQ(s[2], 0.0f);
}

TEST(WavFile, SkipsUnknownOddSizedChunksAndReadsExtensibleFormat) {
  // With this format code the actual encoding stands in the sub-format field further on, so the
  // reader has to look there to find PCM.
  Bytes ext = fmtBody(0xFFFE, 1);
  add16(ext, 22);  // extension size
  add16(ext, 16);  // valid bits
  add32(ext, 4);   // channel mask
  add16(ext, 1);   // sub-format: PCM, then the rest of the GUID
  // Completes the 16-byte GUID and brings the body to 40 bytes.
  ext.resize(ext.size() + 14, 0);
  // LIST and junk have odd lengths and each stands before a chunk that is needed. A reader that
  // missed the padding byte would look for the next tag one byte too early.
  Bytes file = riff({{"LIST", Bytes{1, 2, 3}}, {"fmt ", ext}, {"junk", Bytes{9}}, {"data", pcm16({16384, -16384})}});
  WavFile::Loaded w = WavFile::decode(file, "x");
  ASSERT_TRUE(w) << w.error;
  std::vector<float> s = w.clip->copySamples();
  ASSERT_EQ(s.size(), 2u);
  // 16384 / 32768 is exactly 0.5, so equality can be tested.
  EXPECT_EQ(s[0], 0.5f);
  EXPECT_EQ(s[1], -0.5f);
}

struct BadCase {
  const char* name;
  Bytes bytes;
  const char* error;  // a part of the message
};

// Each entry has one main defect and the part of the message that must name it. "half frame", for
// example, has 6 bytes of data where a stereo frame takes 4.
std::vector<BadCase> badCases() {
  Bytes good = pcm16({1, 2});
  Bytes truncated = riff({{"fmt ", fmtBody()}});
  // Added after riff() has finished, so it can claim 1000 bytes while just 4 follow.
  addChunk(truncated, "data", good, 1000);
  return {
      {"empty", {}, "shorter than a RIFF header"},
      {"not riff", Bytes(64, 'x'), "no RIFF/WAVE"},
      {"no chunks", riff({}), "no fmt chunk"},
      {"short fmt", riff({{"fmt ", Bytes(10, 0)}, {"data", good}}), "shorter than 16"},
      {"float", riff({{"fmt ", fmtBody(3, 1, 8000, 32)}, {"data", good}}), "not integer PCM"},
      {"8-bit", riff({{"fmt ", fmtBody(1, 1, 8000, 8)}, {"data", good}}), "8-bit"},
      {"no channels", riff({{"fmt ", fmtBody(1, 0)}, {"data", good}}), "0 channels"},
      {"nine channels", riff({{"fmt ", fmtBody(1, 9)}, {"data", good}}), "9 channels"},
      {"rate 0", riff({{"fmt ", fmtBody(1, 1, 0)}, {"data", good}}), "sample rate 0"},
      {"block align", riff({{"fmt ", fmtBody(1, 2, 8000, 16, 3)}, {"data", good}}), "block align"},
      {"data first", riff({{"data", good}, {"fmt ", fmtBody()}}), "before the fmt"},
      {"half frame", riff({{"fmt ", fmtBody(1, 2)}, {"data", pcm16({1, 2, 3})}}), "inside a frame"},
      {"no data", riff({{"fmt ", fmtBody()}}), "no data chunk"},
      {"truncated", truncated, "past the end"},
      {"huge chunk", [] {
         Bytes b = riff({});
         // A size this near the 32-bit limit would wrap around if it were added to an offset in 32
         // bits, and could then seem to fit.
         addChunk(b, "fmt ", fmtBody(), 0xFFFFFFF0u);
         return b;
       }(), "past the end"},
  };
}

TEST(WavFile, BadFilesGiveAClearError) {
  for (const BadCase& c : badCases()) {
    WavFile::Loaded w = WavFile::decode(c.bytes, "bad");
    EXPECT_FALSE(w) << c.name;
    EXPECT_NE(w.error.find(c.error), std::string::npos) << c.name << ": " << w.error;
  }
}

TEST(WavFile, MissingFilesAndUnwritableFoldersAreErrorsNamingThePath) {
  TempDir dir;
  WavFile::Loaded w = WavFile::load(dir.path() / "nothing.wav");
  EXPECT_FALSE(w);
  EXPECT_NE(w.error.find("nothing.wav"), std::string::npos);
  auto clip = AudioClip::tone("t", 440, 0.1, 8000);
  // The parent folders do not exist, and save() reports that instead of creating them.
  EXPECT_NE(WavFile::save(*clip, dir.path() / "no" / "such" / "folder.wav"), "");

  // A failed save leaves an older file as it was.
  auto file = dir.path() / "keep.wav";
  ASSERT_EQ(WavFile::save(*clip, file), "");
  std::filesystem::create_directory(dir.path() / "keep.wav.tmp");  // the temp name is taken: the save fails
  EXPECT_NE(WavFile::save(*AudioClip::tone("u", 220, 0.2, 8000), file), "");
  WavFile::Loaded old = WavFile::load(file);
  ASSERT_TRUE(old);
  // 0.1 s at 8000 Hz is 800 samples; the clip that failed to save would have had 1600.
  EXPECT_EQ(old.clip->samples(), 800);
}

// Random damage to a good file: every outcome is a clip or an error, never a crash (run under ASan).
TEST(WavFile, DamagedBytesNeverCrashTheReader) {
  Bytes good = WavFile::encode(*AudioClip::tone("t", 440, 0.01, 8000, 0.5f, 2));
  // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    Bytes b = good;
    int hits = 1 + static_cast<int>(rng() % 4);
    for (int h = 0; h < hits; ++h) b[rng() % 44] = static_cast<uint8_t>(rng());  // the header is where it hurts
    // About a third of the rounds also cut the file, to any length from zero to one byte less than
    // the whole.
    if (rng() % 3 == 0) b.resize(rng() % b.size());
    WavFile::Loaded w = WavFile::decode(b, "fuzz");
    ASSERT_TRUE(w.clip || !w.error.empty());
  }
}

}  // namespace
}  // namespace qv::test
