// A clip of PCM shared by sources, the mixer's thread and the microphone that may be filling it. Made and read
// as floats from -1 to 1, kept as 16-bit samples (a sample s stands for s / 32768, as in a WAV file): half the
// memory of floats, and finer than anything the game plays or records.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
 public:
  // Interleaved samples, `channels` per frame. Channels and rate are clamped to sane values (at least 1).
  static std::shared_ptr<AudioClip> fromPcm(std::string name, std::vector<float> interleaved, int channels,
                                            int sampleRate);
  // `frames` frames of silence: the microphone records into one of these.
  static std::shared_ptr<AudioClip> silence(std::string name, int64_t frames, int channels, int sampleRate);
  // A sine tone, the same on every channel.
  static std::shared_ptr<AudioClip> tone(std::string name, double frequency, double seconds, int sampleRate,
                                         float amplitude = 0.5f, int channels = 1);

  AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Frames (samples per channel); the length never changes after creation.
  int64_t samples() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / sampleRate_; }

  static constexpr float kToFloat = 1.0f / 32768.0f;
  // A float sample as kept: clamped to -1..1, a NaN as silence.
  static int16_t toSample(float v);

  // Runs `f(std::span<const int16_t>)` over the interleaved samples with writers kept out meanwhile (times
  // kToFloat for the float values).
  template <class F>
  void read(F&& f) const {
    std::lock_guard<std::mutex> lock(mutex_);
    f(std::span<const int16_t>(data_));
  }
  // A copy of the interleaved samples as floats.
  std::vector<float> copySamples() const;
  // Overwrites frames from `frameOffset` on with interleaved data; what would fall past the end is dropped.
  void write(int64_t frameOffset, std::span<const float> interleaved);

 private:
  const std::string name_;
  const int channels_;
  const int sampleRate_;
  const int64_t frames_;
  mutable std::mutex mutex_;  // the mixer's thread reads while the microphone writes
  std::vector<int16_t> data_;
};

}  // namespace qv
