// What the audio thread may know of the scene: a copy of every audible voice's parameters, taken once a frame.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

// One sound being played: a source's main clip or one of its one-shots.
struct MixVoice {
  uint64_t id = 0;       // one play of one clip; a new id starts a new voice at `position`
  uint64_t seek = 0;     // bumped when the game moves the play position: the mixer jumps to `position`
  std::shared_ptr<const AudioClip> clip;
  double position = 0;   // clip frames, as the game's clock had it when the snapshot was taken
  float gain = 1.0f;     // volume times the one-shot's scale; 0 when muted (a muted voice keeps moving)
  float pitch = 1.0f;    // playback speed; the mixer resamples
  bool loop = false;
  bool paused = false;
};

struct MixSnapshot {
  std::vector<MixVoice> voices;
  float masterVolume = 1.0f;
  bool masterMute = false;  // silent, but voices keep moving
  bool paused = false;      // silent and frozen (the listener's pause, or the app in the background)
};

}  // namespace qv
