// Oscillators, envelopes and noise mixed into a float buffer.
#include "game/assets/synth.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Phase counts whole cycles, and only its fraction matters. The triangle runs from 1 at 0 through
// 0 at a quarter to -1 at a half. The bell's three weights add up to 1, which keeps it within full
// scale.
double wave(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
    case Wave::Square: return p < 0.5 ? 0.6 : -0.6;  // softer than full scale: squares sound loud
    case Wave::Saw: return (2.0 * p - 1.0) * 0.7;
    case Wave::Bell:
      return 0.6 * std::sin(kTwoPi * p) + 0.25 * std::sin(kTwoPi * p * 2.76) + 0.15 * std::sin(kTwoPi * p * 5.4);
  }
  return 0.0;
}
}  // namespace

// rate_ has to be declared before out_ in the class, because frames() reads it while out_ is being
// sized.
Synth::Synth(double seconds, int sampleRate, uint32_t seed)
    : rate_(std::clamp(sampleRate, 8000, 192000)), seed_(seed), out_(frames(std::max(seconds, 0.0))) {}

// Rounds to the nearest sample. The result is unsigned, so times must not be negative.
size_t Synth::frames(double seconds) const { return static_cast<size_t>(std::llround(seconds * rate_)); }

double Synth::noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

float Synth::envelopeAt(const Envelope& e, double t, double length) const {
  if (t < 0.0) return 0.0f;
  double level;
  if (t < e.attack) level = t / std::max(e.attack, 1e-6);
  else if (t < e.attack + e.decay) level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-6);
  else level = e.sustain;
  if (t > length) {
    double r = (t - length) / std::max(e.release, 1e-6);
    if (r >= 1.0) return 0.0f;
    // Release from wherever the envelope stood at the note's end.
    double atEnd = length < e.attack ? length / std::max(e.attack, 1e-6)
                   : length < e.attack + e.decay ? 1.0 - (1.0 - e.sustain) * (length - e.attack) / std::max(e.decay, 1e-6)
                                                 : e.sustain;
    level = atEnd * (1.0 - r) * (1.0 - r);
  }
  return static_cast<float>(level);
}

void Synth::add(const Note& n) {
  size_t first = frames(n.start);
  size_t count = frames(n.length + n.envelope.release);
  // tail_ is indexed from the start of the sound, like out_, so its entries below out_.size() stay
  // zero.
  if (tail_.size() < first + count) tail_.resize(first + count, 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    double k = n.length > 0 ? std::min(t / n.length, 1.0) : 1.0;
    // The slide is geometric, even to the ear: 1900 to 1300 Hz passes about 1572 Hz halfway.
    double f = n.frequencyEnd > 0 ? n.frequency * std::pow(n.frequencyEnd / n.frequency, k) : n.frequency;
    if (n.vibratoRate > 0) f *= 1.0 + n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t);
    // Adding up the phase keeps the wave continuous while the frequency changes; frequency times
    // time would jump.
    phase += f / rate_;
    float s = static_cast<float>(wave(n.wave, phase)) * n.amplitude * envelopeAt(n.envelope, t, n.length);
    size_t at = first + i;
    if (at < out_.size()) out_[at] += s;
    else tail_[at] += s;
  }
}

void Synth::add(const NoiseBurst& n) {
  size_t first = frames(n.start);
  size_t count = frames(n.length + n.envelope.release);
  if (tail_.size() < first + count) tail_.resize(first + count, 0.0f);
  // Restarted for each burst, so bursts in one Synth share the same noise sequence.
  uint32_t state = seed_ * 2654435761u + 12345u;
  double low = 0.0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    double k = n.length > 0 ? std::min(t / n.length, 1.0) : 1.0;
    double cutoff = n.cutoffEnd > 0 ? n.cutoff * std::pow(n.cutoffEnd / n.cutoff, k) : n.cutoff;
    // The low-pass step: the higher the cutoff, the closer to 1 and the more closely `low` follows
    // the noise.
    double a = 1.0 - std::exp(-kTwoPi * cutoff / rate_);
    state = state * 1664525u + 1013904223u;
    double white = (static_cast<double>(state >> 8) / 8388608.0) - 1.0;
    low += (white - low) * a;
    float s = static_cast<float>(low) * n.amplitude * envelopeAt(n.envelope, t, n.length);
    size_t at = first + i;
    if (at < out_.size()) out_[at] += s;
    else tail_[at] += s;
  }
}

void Synth::wrapTail(double tailSeconds) {
  size_t n = out_.size();
  if (n == 0) return;
  size_t limit = std::min(tail_.size(), n + frames(tailSeconds));
  // With 100 samples, tail sample 130 lands on 30. The modulo also covers a tail longer than the
  // loop; what lies past the limit is dropped.
  for (size_t at = n; at < limit; ++at) out_[at % n] += tail_[at];
  tail_.clear();
}

void Synth::finish(float peak, bool fadeEdges) {
  float loudest = 0.0f;
  for (float s : out_) loudest = std::max(loudest, std::fabs(s));
  if (loudest > peak && loudest > 0.0f)
    for (float& s : out_) s *= peak / loudest;
  if (!fadeEdges) return;
  // 132 samples at 44100 Hz. The cap at half the buffer keeps the two fades from overlapping in a
  // very short clip.
  size_t fade = std::min(out_.size() / 2, frames(0.003));
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    out_[i] *= g;
    out_[out_.size() - 1 - i] *= g;
  }
}

// Only out_ is handed on: without wrapTail(), sound past the end is lost.
std::shared_ptr<qv::AudioClip> Synth::clip(std::string name) const {
  return qv::AudioClip::fromPcm(std::move(name), out_, 1, rate_);
}

}  // namespace game
