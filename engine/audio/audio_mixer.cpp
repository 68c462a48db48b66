// Mixing: per voice, linear-interpolation resampling by pitch, gain, looping; then master gain and clipping.
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace qv {

void AudioMixer::setFormat(AudioFormat format) {
  format.sampleRate = std::max(format.sampleRate, 1);
  format.channels = std::clamp(format.channels, 1, 8);
  std::lock_guard<std::mutex> lock(mutex_);
  format_ = format;
  active_ = format;  // no device pulls yet, so the device side may be set here too
}

AudioFormat AudioMixer::format() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return format_;
}

void AudioMixer::submit(MixSnapshot snapshot) {
  MixSnapshot old;  // clips released here, on the game thread, after the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(retired_);
    retired_ = {};
    pending_ = std::move(snapshot);
  }
}

void AudioMixer::adoptPending() {
  // Never wait for the game thread: if it holds the lock, carry on with what we have.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  active_ = format_;
  if (!pending_) return;
  std::vector<Cursor> next;
  next.reserve(pending_->voices.size());
  for (const MixVoice& v : pending_->voices) {
    auto same = std::find_if(cursors_.begin(), cursors_.end(), [&](const Cursor& c) { return c.id == v.id; });
    if (same != cursors_.end() && same->seek == v.seek)
      next.push_back(*same);  // keep our own cursor: it is ahead of the game's frame clock
    else
      next.push_back(Cursor{v.id, v.seek, v.position, false});
  }
  cursors_ = std::move(next);
  retired_ = std::move(current_);
  current_ = std::move(*pending_);
  pending_.reset();
}

void AudioMixer::mix(float* out, size_t frames) {
  adoptPending();
  const auto outChannels = static_cast<size_t>(active_.channels);
  std::fill(out, out + frames * outChannels, 0.0f);
  if (current_.paused) return;
  const float master = current_.masterMute ? 0.0f : current_.masterVolume;
  for (size_t i = 0; i < current_.voices.size(); ++i) {
    const MixVoice& v = current_.voices[i];
    Cursor& c = cursors_[i];
    if (c.ended || v.paused || !v.clip || v.clip->samples() == 0) continue;
    float gain = v.gain * master;
    if (gain > 0.0f)
      mixVoice(v, c, out, frames, gain);
    else
      skipVoice(v, c, frames);
  }
  for (size_t i = 0; i < frames * outChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Where a tempo-keeping pitch shifter would go: it would replace this resampler for the voices that ask for it.
void AudioMixer::mixVoice(const MixVoice& v, Cursor& c, float* out, size_t frames, float gain) const {
  const AudioClip& clip = *v.clip;
  const auto n = static_cast<double>(clip.samples());
  const auto last = clip.samples() - 1;
  const int cc = clip.channels();
  const int oc = active_.channels;
  const double step = static_cast<double>(v.pitch) * clip.sampleRate() / active_.sampleRate;
  clip.read([&](std::span<const int16_t> data) {
    auto at = [&](int64_t frame, int ch) {
      return static_cast<float>(data[static_cast<size_t>(frame * cc + ch)]) * AudioClip::kToFloat;
    };
    for (size_t f = 0; f < frames; ++f) {
      if (c.position >= n) {
        if (!v.loop) {
          c.ended = true;
          return;
        }
        c.position = std::fmod(c.position, n);
      }
      auto i0 = static_cast<int64_t>(c.position);
      auto frac = static_cast<float>(c.position - static_cast<double>(i0));
      int64_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : i0);
      auto sample = [&](int ch) { return at(i0, ch) + (at(i1, ch) - at(i0, ch)) * frac; };
      float* o = out + f * static_cast<size_t>(oc);
      if (cc == 1) {
        float s = sample(0) * gain;
        for (int ch = 0; ch < oc; ++ch) o[ch] += s;
      } else if (oc == 1) {
        float sum = 0;
        for (int ch = 0; ch < cc; ++ch) sum += sample(ch);
        o[0] += sum / static_cast<float>(cc) * gain;
      } else {
        for (int ch = 0; ch < std::min(oc, cc); ++ch) o[ch] += sample(ch) * gain;
      }
      c.position += step;
    }
  });
}

void AudioMixer::skipVoice(const MixVoice& v, Cursor& c, size_t frames) const {
  const auto n = static_cast<double>(v.clip->samples());
  c.position += static_cast<double>(v.pitch) * v.clip->sampleRate() / active_.sampleRate * static_cast<double>(frames);
  if (c.position >= n) {
    if (v.loop)
      c.position = std::fmod(c.position, n);
    else
      c.ended = true;
  }
}

}  // namespace qv
