// Audio clips: construction helpers and guarded access to the samples.
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {
// Builds clips from samples, silence or a sine and converts between floats and the stored 16-bit
// samples. The factories all end in the constructor, which clamps the format, fixes the frame
// count and converts through toSample. After that only sample values can change, so copySamples
// and write lock the mutex, while format and length are read without it.
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

int clampChannels(int c) { return std::clamp(c, 1, kMaxChannels); }
int clampRate(int r) { return std::clamp(r, 1, kMaxRate); }
}  // namespace

// channels_ has to be declared before frames_, whose initialiser divides by it; the clamp to at
// least 1 rules out a zero divisor. 7 samples in 2 channels give 3 frames and keep 6 samples.
AudioClip::AudioClip(std::string name, std::vector<float> interleaved, int channels, int sampleRate)
    : name_(std::move(name)),
      channels_(clampChannels(channels)),
      sampleRate_(clampRate(sampleRate)),
      frames_(static_cast<int64_t>(interleaved.size()) / channels_) {
  data_.resize(static_cast<size_t>(frames_ * channels_));  // a partial last frame is dropped
  std::transform(interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(data_.size()), data_.begin(),
                 toSample);
}

int16_t AudioClip::toSample(float v) {
  // Only a NaN differs from itself; it has to be caught before lround, whose result for it is
  // unspecified.
  if (!(v == v)) return 0;
  long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32768.0f);
  // 1.0 scales to 32768, one past the int16_t range, and becomes 32767; -1.0 fits as -32768.
  return static_cast<int16_t>(std::clamp(s, -32768L, 32767L));
}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, std::vector<float> interleaved, int channels,
                                              int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(interleaved), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, int64_t frames, int channels, int sampleRate) {
  // Clamped before the buffer is sized, so that the constructor arrives at the requested frame
  // count; 0 channels would otherwise give an empty clip.
  channels = clampChannels(channels);
  std::vector<float> data(static_cast<size_t>(std::max<int64_t>(frames, 0) * channels), 0.0f);
  return fromPcm(std::move(name), std::move(data), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, double frequency, double seconds, int sampleRate,
                                           float amplitude, int channels) {
  sampleRate = clampRate(sampleRate);
  channels = clampChannels(channels);
  auto frames = static_cast<int64_t>(std::max(0.0, seconds) * sampleRate + 0.5);
  std::vector<float> data(static_cast<size_t>(frames * channels));
  const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
  for (int64_t i = 0; i < frames; ++i) {
    // The phase comes from i, not from a running sum, so rounding errors do not pile up.
    auto v = static_cast<float>(amplitude * std::sin(w * static_cast<double>(i)));
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i * channels + c)] = v;
  }
  return fromPcm(std::move(name), std::move(data), channels, sampleRate);
}

std::vector<float> AudioClip::copySamples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<float> out(data_.size());
  std::transform(data_.begin(), data_.end(), out.begin(), [](int16_t s) { return static_cast<float>(s) * kToFloat; });
  return out;
}

void AudioClip::write(int64_t frameOffset, std::span<const float> interleaved) {
  if (frameOffset < 0 || frameOffset >= frames_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  size_t start = static_cast<size_t>(frameOffset * channels_);
  // Counts samples, not frames: 3 stereo frames written at offset 98 of a 100-frame clip start at
  // sample 196, and 4 of the 6 samples fit.
  size_t n = std::min(interleaved.size(), data_.size() - start);
  std::transform(interleaved.begin(), interleaved.begin() + static_cast<std::ptrdiff_t>(n),
                 data_.begin() + static_cast<std::ptrdiff_t>(start), toSample);
}

}  // namespace qv
