// Where mixed sound goes: a device (desktop, SDL) or a buffer (headless). The mixing itself is AudioMixer's.
#pragma once
#include <string>

#include "engine/audio/audio_format.h"

namespace qv {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;

  // Opens the output and from then on pulls frames with mixer.mix(), from the device's own thread if it has one.
  // Before the first pull the backend calls mixer.setFormat() with the format it really got.
  // False when there is no device: the game carries on in silence.
  virtual bool open(AudioFormat requested, AudioMixer& mixer) = 0;
  // Stops pulling. Once it returns the mixer is not touched again.
  virtual void close() = 0;
  // Once a frame, after the mixer has the frame's snapshot; `seconds` is the frame's real length.
  // A backend without a device thread can render here.
  virtual void frameSubmitted(double /*seconds*/) {}
};

}  // namespace qv
