// Reading and writing clips as 16-bit PCM WAV files; bad files give a clear error, never a crash.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

class WavFile {
 public:
  struct Loaded {
    std::shared_ptr<AudioClip> clip;  // null on failure
    std::string error;                // why it failed, for the log
    explicit operator bool() const { return clip != nullptr; }
  };

  // Parses a whole file's bytes. Accepts RIFF/WAVE with 16-bit integer PCM (plain or extensible format),
  // 1 to 8 channels; unknown chunks are skipped.
  static Loaded decode(std::span<const uint8_t> bytes, std::string clipName);
  static Loaded load(const std::filesystem::path& file);

  // 16-bit PCM; samples outside -1..1 are clipped.
  static std::vector<uint8_t> encode(const AudioClip& clip);
  // Returns an empty text on success, else what went wrong. Writes a temp file and renames it into place,
  // so a failed save leaves an older file intact.
  static std::string save(const AudioClip& clip, const std::filesystem::path& file);
};

}  // namespace qv
