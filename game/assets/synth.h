// A small additive synthesiser for the game's sounds: notes of simple waveforms with envelopes and pitch
// slides, noise with a sweeping low-pass, mixed into mono float buffers. Deterministic (seeded noise).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

struct Envelope {
  double attack = 0.005, decay = 0.1;
  float sustain = 0.6f;     // level held after the decay, 0..1
  double release = 0.1;     // after the note's length
};

struct Note {
  Wave wave = Wave::Sine;
  double frequency = 440.0;
  double frequencyEnd = 0.0;  // 0: no slide
  double start = 0.0, length = 0.2;
  float amplitude = 0.3f;
  Envelope envelope;
  double vibratoRate = 0.0;   // Hz
  double vibratoDepth = 0.0;  // fraction of the frequency
};

struct NoiseBurst {
  double start = 0.0, length = 0.3;
  float amplitude = 0.2f;
  Envelope envelope;
  double cutoff = 2000.0, cutoffEnd = 0.0;  // one-pole low-pass in Hz; 0: no sweep
};

class Synth {
 public:
  static constexpr int kSampleRate = 44100;

  explicit Synth(double seconds, int sampleRate = kSampleRate, uint32_t seed = 1);

  void add(const Note& n);
  void add(const NoiseBurst& n);
  // Folds what rings past the end back onto the start, so the buffer loops without a click.
  void wrapTail(double tailSeconds);
  // Scales to `peak` if louder (never louder than asked, never clipping), and fades the first and last
  // milliseconds so the clip starts and stops without a click.
  void finish(float peak = 0.9f, bool fadeEdges = true);

  const std::vector<float>& samples() const { return out_; }
  int sampleRate() const { return rate_; }
  std::shared_ptr<qv::AudioClip> clip(std::string name) const;

  static double noteFrequency(int midi);  // 69 = A4 = 440 Hz

 private:
  float envelopeAt(const Envelope& e, double t, double length) const;
  size_t frames(double seconds) const;

  int rate_;
  uint32_t seed_;
  std::vector<float> out_;
  std::vector<float> tail_;  // rendered past the end, for wrapTail
};

}  // namespace game
