// Sound sources: the play model the frame loop advances and the mixer is told about.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

// Holds the play state of one main clip and a list of one-shots, with positions in clip frames.
// Playback calls change this state; the AudioSystem moves it on with advance(), resolves a pending
// clip at the end of the frame and reads it out through appendVoices(). A new voice id marks a
// fresh start, while a raised seek_ marks a jump within the same voice. Disabling, deactivating
// and detaching all end in silence(). Copying takes the settings and any pending clip but no play
// state, so a clone starts stopped and unattached.
AudioSource::AudioSource(const AudioSource& o, int copyTag)
    : Component(o, copyTag),
      clip_(o.clip_),
      pending_(o.pending_),
      enabled_(o.enabled_),
      mute_(o.mute_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      playOnAwake_(o.playOnAwake_) {}

// system_ is null after detaching or once the AudioSystem is gone, so this runs only while the
// system may still list a raw pointer to the source.
AudioSource::~AudioSource() {
  if (system_) system_->remove(*this);
}

std::unique_ptr<Component> AudioSource::clone() const {
  return std::unique_ptr<Component>(new AudioSource(*this, 0));
}

void AudioSource::onAttached() {
  system_ = engine().system<AudioSystem>();
  if (system_) system_->add(*this);
  awakeDue_ = true;
}

void AudioSource::onDetached() {
  silence();
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void AudioSource::onActiveChanged(bool activeNow) {
  if (!activeNow) {
    silence();
    return;
  }
  awakeDue_ = true;
  // Before the scene runs, the request stays due and the AudioSystem picks it up in sceneLoaded()
  // or beginFrame().
  if (gameObject().scene().running()) playOnAwakeIfDue();
}

void AudioSource::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!on) {
    silence();
    return;
  }
  awakeDue_ = true;
  if (gameObject().scene().running()) playOnAwakeIfDue();
}

bool AudioSource::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void AudioSource::playOnAwakeIfDue() {
  if (!awakeDue_ || !isActiveAndEnabled()) return;
  // Cleared even when playOnAwake_ is off, so turning that on later has no effect until the next
  // enabling or activation.
  awakeDue_ = false;
  if (playOnAwake_ && (clip_ || pending_.valid())) play();
}

void AudioSource::say(const std::string& what) const {
  engine().log().line("audio source on '" + gameObject().name() + "': " + what);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves it playing, unless a pending clip has to be dropped.
  if (clip == clip_ && !pending_.valid()) return;
  pending_ = {};
  clip_ = std::move(clip);
  playing_ = paused_ = startAtSetTime_ = playWhenTaken_ = false;
  position_ = 0;
}

void AudioSource::setClip(PendingClip pending) {
  // Goes first because this overload clears pending_ as well as the old play state.
  setClip(std::shared_ptr<AudioClip>());
  pending_ = std::move(pending);
}

void AudioSource::takePendingClip() {
  if (!pending_.valid()) return;
  // Blocks until the maker has returned.
  std::shared_ptr<AudioClip> clip = pending_.get();
  pending_ = {};
  // Saved because setClip() resets both; a play() followed by pause() while waiting thus starts
  // held at frame 0.
  bool play = playWhenTaken_, held = paused_;
  setClip(std::move(clip));
  if (!play || !clip_) return;
  playing_ = true;
  paused_ = held;
  voiceId_ = newVoiceId();
}

void AudioSource::setVolume(float v) {
  if (std::isnan(v)) {
    say("volume NaN refused");
    return;
  }
  volume_ = std::clamp(v, 0.0f, 1.0f);
}

bool AudioSource::setPitch(float p) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(p > 0.0f)) {
    say("pitch " + std::to_string(p) + " refused: it must be above 0");
    return false;
  }
  pitch_ = std::min(p, kMaxPitch);
  return true;
}

uint64_t AudioSource::newVoiceId() { return system_ ? system_->nextVoiceId() : ++localVoiceIds_; }

void AudioSource::play() {
  awakeDue_ = false;
  if (!isActiveAndEnabled()) {
    say("disabled, play ignored");
    return;
  }
  if (!clip_ && pending_.valid()) {
    playWhenTaken_ = true;
    paused_ = false;
    return;
  }
  if (!clip_) {
    say("no clip to play");
    return;
  }
  if (!startAtSetTime_) position_ = 0;
  startAtSetTime_ = false;
  playing_ = true;
  paused_ = false;
  // The new id tells a restart of the same clip apart from the voice that was playing before.
  voiceId_ = newVoiceId();
}

void AudioSource::silence() {
  playing_ = paused_ = startAtSetTime_ = playWhenTaken_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::stop() { silence(); }

void AudioSource::pause() {
  if (playing_ || playWhenTaken_) paused_ = true;
  for (OneShot& s : oneShots_) s.paused = true;
}

void AudioSource::unPause() {
  paused_ = false;
  for (OneShot& s : oneShots_) s.paused = false;
}

double AudioSource::time() const { return clip_ ? position_ / clip_->sampleRate() : 0.0; }

void AudioSource::setTime(double seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  seekTo(seconds * clip_->sampleRate());
}

void AudioSource::setTimeSamples(int64_t frames) {
  if (clip_) seekTo(static_cast<double>(frames));
}

void AudioSource::seekTo(double frames) {
  // The end itself is not a position: a non-looping clip would stop there at once.
  double last = static_cast<double>(std::max<int64_t>(clip_->samples() - 1, 0));
  position_ = std::clamp(frames, 0.0, last);
  // A paused clip still counts as playing, so seeking it raises seek_ and does not affect where a
  // later play() starts.
  if (playing_)
    ++seek_;
  else
    startAtSetTime_ = true;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    say("disabled, one-shot ignored");
    return;
  }
  if (!clip) {
    say("one-shot without a clip ignored");
    return;
  }
  if (std::isnan(volumeScale)) {
    say("one-shot volume NaN refused");
    return;
  }
  // One-shots are appended at the back, so the front one is the oldest.
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back({std::move(clip), std::clamp(volumeScale, 0.0f, kMaxOneShotScale), 0.0, newVoiceId(), false});
}

void AudioSource::advance(double seconds) {
  if (playing_ && !paused_ && clip_) {
    auto n = static_cast<double>(clip_->samples());
    // Half a second at pitch 2 of a 44100 Hz clip moves on 44100 frames.
    position_ += seconds * pitch_ * clip_->sampleRate();
    if (position_ >= n) {
      if (loop_ && n > 0) {
        // Keeps the overshoot, so the loop stays in time: position 250 in a 100-frame clip becomes
        // 50. An empty clip stops instead, as there is nothing to divide by.
        position_ = std::fmod(position_, n);
      } else {
        playing_ = false;
        position_ = 0;
      }
    }
  }
  for (OneShot& s : oneShots_)
    if (!s.paused) s.position += seconds * pitch_ * s.clip->sampleRate();
  std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= static_cast<double>(s.clip->samples()); });
}

void AudioSource::appendVoices(std::vector<MixVoice>& out) const {
  // Mute sends gain 0 rather than leaving the voices out, so they stay in the snapshot with their
  // moving positions.
  float gain = mute_ ? 0.0f : volume_;
  if (playing_ && clip_) out.push_back({voiceId_, seek_, clip_, position_, gain, pitch_, loop_, paused_});
  for (const OneShot& s : oneShots_)
    out.push_back({s.id, 0, s.clip, s.position, gain * s.scale, pitch_, false, s.paused});
}

}  // namespace qv
