// A sound source on an object: a main clip (play, pause, stop, loop, seek) and overlapping one-shots.
//
// What a player hears:
// - volume (0..1), pitch and mute apply live to the main clip and to every one-shot of the source; a muted
//   source keeps moving, so unmuting it mid-way resumes where the sound has got to.
// - stop() silences the source: the main clip and every one-shot. pause() holds both; unPause() resumes them.
// - play() starts the main clip from its beginning (or from a time set with setTime() while stopped);
//   play() while playing restarts it. A non-looping clip stops by itself at its end.
// - A disabled source, or one on an inactive object, plays nothing: play() and playOneShot() are ignored with a
//   log line, and disabling or deactivating stops whatever played. Enabling again replays when playOnAwake is on.
// - playOnAwake (off by default) starts the clip once the scene has loaded, or on the first frame after the
//   source was added to a running scene, and again each time the source is enabled or its object activated.
// - Play positions move with the unscaled frame time times the pitch: slowing the game's time does not slow sound.
// - A clip still being made on another thread (a PendingClip, say a music loop synthesised while the scene is
//   built and first drawn) is taken at the end of the frame it was set in, after the frame was drawn, waiting
//   for it then if need be. Until then the source holds no clip; play() (or playOnAwake) meanwhile starts the
//   clip from its beginning as it is taken, and stop() calls that off.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_snapshot.h"
#include "engine/core/component.h"

namespace qv {

class AudioSystem;

// A clip being made elsewhere (std::async): ready once its maker returns.
using PendingClip = std::shared_future<std::shared_ptr<AudioClip>>;

class AudioSource : public Component {
 public:
  static constexpr float kMaxPitch = 3.0f;
  static constexpr float kMaxOneShotScale = 4.0f;
  static constexpr size_t kMaxOneShots = 32;  // more at once drops the oldest

  AudioSource() = default;
  ~AudioSource() override;
  std::unique_ptr<Component> clone() const override;

  // --- settings (copied when the object is cloned) ---
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void setClip(std::shared_ptr<AudioClip> clip);  // another clip stops the main clip; one-shots go on
  // The same for a clip still being made (see above); an invalid future is no clip.
  void setClip(PendingClip pending);
  bool clipPending() const { return pending_.valid(); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool mute() const { return mute_; }
  void setMute(bool on) { mute_ = on; }
  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1; NaN is refused with a log line
  float pitch() const { return pitch_; }
  // Above 0; at most kMaxPitch (clamped). Zero, negative or NaN is refused with a log line: false.
  bool setPitch(float p);
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // --- playing ---
  void play();
  void stop();
  void pause();
  void unPause();
  // The main clip (see oneShotsPlaying()); also a play() waiting for its pending clip.
  bool isPlaying() const { return (playing_ || playWhenTaken_) && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  size_t oneShotsPlaying() const { return oneShots_.size(); }
  // The main clip's play position. Setting it is clamped to the clip; while stopped it is where play() starts.
  double time() const;
  void setTime(double seconds);
  int64_t timeSamples() const { return static_cast<int64_t>(position_); }
  void setTimeSamples(int64_t frames);
  // Plays `clip` once over whatever else plays, at volume() x volumeScale (0..kMaxOneShotScale).
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // --- driven by AudioSystem ---
  void advance(double seconds);
  void appendVoices(std::vector<MixVoice>& out) const;
  void playOnAwakeIfDue();
  // The pending clip, waited for if it is not made yet; then a play() asked for meanwhile starts.
  void takePendingClip();

 protected:
  AudioSource(const AudioSource& other, int copyTag);
  void onAttached() override;
  void onActiveChanged(bool activeNow) override;
  void onDetached() override;

 private:
  friend class AudioSystem;

// A clip being made elsewhere (std::async): ready once its maker returns.
using PendingClip = std::shared_future<std::shared_ptr<AudioClip>>;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float scale = 1.0f;
    double position = 0;  // clip frames
    uint64_t id = 0;
    bool paused = false;
  };

  void silence();  // stops everything without a word
  void seekTo(double frames);
  uint64_t newVoiceId();
  void say(const std::string& what) const;

  // settings
  std::shared_ptr<AudioClip> clip_;
  bool enabled_ = true;
  bool mute_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  // state
  AudioSystem* system_ = nullptr;
  bool playing_ = false;
  bool paused_ = false;
  bool startAtSetTime_ = false;  // setTime while stopped: play() starts there
  bool awakeDue_ = true;
  PendingClip pending_;
  bool playWhenTaken_ = false;
  double position_ = 0;          // clip frames
  uint64_t voiceId_ = 0;
  uint64_t seek_ = 0;
  uint64_t localVoiceIds_ = 0;   // only when no AudioSystem hands ids out
  std::vector<OneShot> oneShots_;
};

}  // namespace qv
