// WAV files: a small chunk walker for reading, a fixed 44-byte header for writing.
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace qv {

namespace {

// Both tags are compared as stored in the fmt chunk. parseFormat swaps the extensible one for the
// tag inside its sub-format before it judges the encoding.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000;
constexpr size_t kMaxFileBytes = size_t{1} << 30;  // a gigabyte of sound is not a game asset

// Put together byte by byte, so the result is the same on any host byte order. The caller must
// have checked that the bytes are there.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
bool tagIs(const uint8_t* p, const char* tag) { return std::equal(p, p + 4, tag); }

// Filled by parseFormat. The zeros stand until then, and toFloats divides by blockAlign, so a
// Format may be used only after parseFormat returned empty text.
struct Format {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint16_t blockAlign = 0;
};

// The null clip is what makes the Loaded test false; the text alone does not mark a failure.
WavFile::Loaded fail(std::string why) { return {nullptr, std::move(why)}; }

// The fmt chunk's body; empty text when it describes something we can play.
std::string parseFormat(std::span<const uint8_t> body, Format& f) {
  if (body.size() < 16) return "fmt chunk shorter than 16 bytes";
  uint16_t tag = le16(&body[0]);
  f.channels = le16(&body[2]);
  f.rate = le32(&body[4]);
  f.blockAlign = le16(&body[12]);
  f.bits = le16(&body[14]);
  if (tag == kFormatExtensible) {
    if (body.size() < 40) return "extensible fmt chunk shorter than 40 bytes";
    tag = le16(&body[24]);  // the sub-format GUID starts with the plain format tag
  }
  if (tag != kFormatPcm) return "format " + std::to_string(tag) + " is not integer PCM";
  if (f.bits != 16) return std::to_string(f.bits) + "-bit samples (only 16-bit PCM is read)";
  if (f.channels < 1 || f.channels > 8) return std::to_string(f.channels) + " channels (1 to 8 are read)";
  if (f.rate < 1 || f.rate > kMaxRate) return "sample rate " + std::to_string(f.rate) + " out of range";
  // toFloats reads samples packed two bytes apart, so a frame must be exactly channels * 2 bytes:
  // 4 for stereo. This check also keeps blockAlign from being zero.
  if (f.blockAlign != f.channels * 2) return "block align " + std::to_string(f.blockAlign) + " does not match";
  return {};
}

// Samples stay interleaved. 8 bytes of stereo are 8 / 4 = 2 frames and 4 floats; -32768 becomes
// -1.0 and 32767 just under 1.0.
std::vector<float> toFloats(std::span<const uint8_t> data, const Format& f) {
  size_t frames = data.size() / f.blockAlign;
  std::vector<float> out(frames * f.channels);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(static_cast<int16_t>(le16(&data[i * 2]))) / 32768.0f;
  return out;
}

// Writes little-endian values at a cursor into a buffer sized in advance.
struct Writer {
  // Held by reference and not grown or bounds-checked: the owner sizes it for everything that will
  // be written, as encode does.
  std::vector<uint8_t>& b;
  size_t at = 0;
  void u16(uint16_t v) {
    b[at++] = static_cast<uint8_t>(v & 0xFF);
    b[at++] = static_cast<uint8_t>(v >> 8);
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
  }
  void tag(const char* t) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<uint8_t>(t[i]);
  }
};

// NaN leaves first because rounding it has no defined result. 0.5 gives 16384 and -1.0 gives
// -32768, but 1.0 gives 32768, one more than fits, so the second clamp makes it 32767.
int16_t toInt16(float v) {
  if (!(v == v)) return 0;  // NaN
  // The reader divides by 32768, so the writer multiplies by it: a round trip is then exact to half a step.
  long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
  return static_cast<int16_t>(std::clamp(s, -32768L, 32767L));
}

}  // namespace

WavFile::Loaded WavFile::decode(std::span<const uint8_t> bytes, std::string clipName) {
  if (bytes.size() < 12) return fail("not a WAV file: shorter than a RIFF header");
  if (!tagIs(&bytes[0], "RIFF") || !tagIs(&bytes[8], "WAVE")) return fail("not a WAV file: no RIFF/WAVE header");
  std::optional<Format> format;
  size_t pos = 12;
  // Needs a whole 8-byte chunk header, so up to 7 stray bytes at the end are ignored. The size in
  // the RIFF header is not consulted; the real byte count sets the limit.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* head = &bytes[pos];
    uint64_t size = le32(head + 4);
    pos += 8;
    // Compared by subtraction: pos is at most bytes.size() here, so nothing wraps however large
    // the stored size is.
    if (size > bytes.size() - pos) {
      return fail(std::string(reinterpret_cast<const char*>(head), 4) + " chunk runs past the end of the file");
    }
    std::span<const uint8_t> body = bytes.subspan(pos, static_cast<size_t>(size));
    if (tagIs(head, "fmt ")) {
      Format f;
      if (std::string why = parseFormat(body, f); !why.empty()) return fail(why);
      format = f;
    } else if (tagIs(head, "data")) {
      // The data bytes cannot be split into frames without a format, so fmt has to come first. If
      // several fmt chunks precede the data, the last one counts.
      if (!format) return fail("data chunk before the fmt chunk");
      if (body.size() % format->blockAlign != 0) return fail("data chunk ends inside a frame");
      // The first data chunk ends the walk; whatever follows it is not looked at.
      return {AudioClip::fromPcm(std::move(clipName), toFloats(body, *format), format->channels,
                                 static_cast<int>(format->rate)),
              {}};
    }
    // A 5-byte chunk moves pos by 6. If the pad byte is missing at the end of the file, pos lands
    // one past the end and the loop condition stops there.
    pos += static_cast<size_t>(size) + (size & 1);  // chunks are padded to an even length
  }
  return fail(format ? "no data chunk" : "no fmt chunk");
}

WavFile::Loaded WavFile::load(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(file.string() + ": " + ec.message());
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > kMaxFileBytes) return fail(file.string() + ": larger than 1 GiB");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file.string() + ": cannot be opened");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since its size was taken gives fewer bytes and is refused here instead of
  // being decoded with zeros at its end.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return fail(file.string() + ": read failed");
  Loaded out = decode(bytes, file.stem().string());
  // decode sees only bytes, so the path is put in front of its message here.
  if (!out) out.error = file.string() + ": " + out.error;
  return out;
}

std::vector<uint8_t> WavFile::encode(const AudioClip& clip) {
  std::vector<float> samples = clip.copySamples();
  auto channels = static_cast<uint16_t>(clip.channels());
  // The RIFF sizes are 32-bit: a longer clip is cut at the last whole frame that fits.
  size_t maxSamples = (0xFFFFFFFFull - 36) / 2 / channels * channels;
  // For stereo, (4294967295 - 36) / 2 is 2147483629, cut to 2147483628 samples. Their 4294967256
  // bytes plus 36 still fit in 32 bits.
  if (samples.size() > maxSamples) samples.resize(maxSamples);
  auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b(44 + static_cast<size_t>(dataBytes));
  Writer w{b};
  w.tag("RIFF");
  // Counts everything after the first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
  w.u32(36 + dataBytes);
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(16);
  w.u16(kFormatPcm);
  w.u16(channels);
  w.u32(static_cast<uint32_t>(clip.sampleRate()));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  w.u32(static_cast<uint32_t>(clip.sampleRate()) * channels * 2);
  w.u16(static_cast<uint16_t>(channels * 2));
  w.u16(16);
  w.tag("data");
  w.u32(dataBytes);
  // Two bytes a sample keep the chunk even, so no pad byte is needed.
  for (float v : samples) w.u16(static_cast<uint16_t>(toInt16(v)));
  return b;
}

std::string WavFile::save(const AudioClip& clip, const std::filesystem::path& file) {
  std::vector<uint8_t> bytes = encode(clip);
  std::filesystem::path tmp = file;
  // The temp file sits beside the target ("a.wav.tmp" for "a.wav"), because a rename cannot be
  // relied on across file systems.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return tmp.string() + ": cannot be created";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out so that a full disk shows in the check below, before the old
    // file is replaced. The block then closes the stream ahead of the rename.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      return tmp.string() + ": write failed";
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return file.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace qv
