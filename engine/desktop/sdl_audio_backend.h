// Sound out through an SDL audio device: the device's thread pulls float frames from the engine's mixer.
// Without a device the backend says why in its name, and the game runs silent.
#pragma once
#include <string>

#include <SDL.h>

#include "engine/audio/audio_backend.h"

namespace qv {

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;

  std::string name() const override;
  bool open(AudioFormat requested, AudioMixer& mixer) override;
  void close() override;

  bool isOpen() const { return device_ != 0; }
  const std::string& failure() const { return failure_; }

 private:
  static void pull(void* self, Uint8* stream, int bytes);

  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  AudioMixer* mixer_ = nullptr;
  int channels_ = 2;
  std::string driver_;
  std::string failure_;
};

}  // namespace qv
