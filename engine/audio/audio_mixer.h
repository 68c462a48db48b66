// The software mixer: sums the voices of the latest snapshot into interleaved float frames.
//
// The game thread hands over a snapshot once a frame (submit); the device thread pulls frames (mix). The two
// meet only inside a short lock that swaps the snapshot in; the voices' play cursors belong to the device thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/audio_format.h"
#include "engine/audio/mix_snapshot.h"

namespace qv {

class AudioMixer {
 public:
  // Called by a backend before its device starts pulling.
  void setFormat(AudioFormat format);
  AudioFormat format() const;

  // Game thread: the voices from now on.
  void submit(MixSnapshot snapshot);
  // Device thread (one at a time): `frames` interleaved frames of the current format into `out`.
  void mix(float* out, size_t frames);

 private:
  struct Cursor {
    uint64_t id = 0;
    uint64_t seek = 0;
    double position = 0;
    bool ended = false;
  };

  void adoptPending();
  void mixVoice(const MixVoice& v, Cursor& c, float* out, size_t frames, float gain) const;
  void skipVoice(const MixVoice& v, Cursor& c, size_t frames) const;

  mutable std::mutex mutex_;
  AudioFormat format_;                 // guarded
  std::optional<MixSnapshot> pending_; // guarded
  MixSnapshot retired_;                // guarded: freed by the game thread at its next submit, not here

  // Device thread only.
  AudioFormat active_;
  MixSnapshot current_;
  std::vector<Cursor> cursors_;        // parallel to current_.voices
};

}  // namespace qv
