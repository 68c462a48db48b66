// Test fixture for audio: a headless world with the audio system (mono 48 kHz output) and fake microphones,
// plus signal measures (RMS, Goertzel power, zero-crossing frequency).
#pragma once
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/headless_microphone_backend.h"
#include "engine/audio/microphone.h"
#include "tests/support/test_world.h"

namespace qv::test {

struct AudioWorld {
  static constexpr int kRate = 48000;

  explicit AudioWorld(HeadlessAudioConfig config = {}, int channels = 1) {
    auto out = std::make_unique<HeadlessAudioBackend>(config);
    output = out.get();
    audio = &w.engine.addSystem(std::make_unique<AudioSystem>(w.engine, std::move(out), AudioSettings{{kRate, channels}}));
    auto micBackend = std::make_unique<HeadlessMicrophoneBackend>();
    mics = micBackend.get();
    mic = &w.engine.addSystem(std::make_unique<Microphone>(w.engine, std::move(micBackend)));
  }

  // A scene holding one object "speaker" with a source; `setup` may adjust it before the scene starts.
  AudioSource& speaker(const std::function<void(AudioSource&)>& setup = {}) {
    Scene& s = w.load("audio", [setup](Scene& sc) {
      AudioSource& src = sc.create("speaker").add<AudioSource>();
      if (setup) setup(src);
    });
    return *s.find("speaker")->get<AudioSource>();
  }

  // Renders `seconds` of output now.
  std::vector<float> render(double seconds) {
    return output->render(static_cast<size_t>(seconds * output->format().sampleRate));
  }

  TestWorld w;
  HeadlessAudioBackend* output = nullptr;
  AudioSystem* audio = nullptr;
  HeadlessMicrophoneBackend* mics = nullptr;
  Microphone* mic = nullptr;
};

inline double rms(std::span<const float> x) {
  if (x.empty()) return 0.0;
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

// Amplitude of the component at `frequency` (a pure sine of amplitude A gives about A).
inline double goertzel(std::span<const float> x, double frequency, int rate) {
  if (x.empty()) return 0.0;
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    double s0 = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(x.size());
}

// Frequency from upward zero crossings.
inline double zeroCrossingFrequency(std::span<const float> x, int rate) {
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++crossings;
  return x.empty() ? 0.0 : crossings * static_cast<double>(rate) / static_cast<double>(x.size());
}

inline std::span<const float> window(const std::vector<float>& x, double from, double to, int rate) {
  auto a = std::min(x.size(), static_cast<size_t>(from * rate));
  auto b = std::min(x.size(), static_cast<size_t>(to * rate));
  return std::span<const float>(x).subspan(a, b - a);
}

}  // namespace qv::test
