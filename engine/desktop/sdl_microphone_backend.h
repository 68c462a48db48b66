// Microphone capture through SDL's capture devices, queued by SDL and drained once a frame. The game asks for
// "Built-in Microphone"; a desktop rarely has a device of that name, so it (and the empty name) means the
// system's default capture device.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/audio/microphone_backend.h"

namespace qv {

class SdlMicrophoneBackend : public MicrophoneBackend {
 public:
  static constexpr const char* kBuiltIn = "Built-in Microphone";

  SdlMicrophoneBackend();
  ~SdlMicrophoneBackend() override;

  std::string name() const override { return "SDL capture"; }
  std::vector<std::string> devices() override;
  std::optional<std::string> resolve(const std::string& requested) override;
  bool open(const std::string& device, int sampleRate) override;
  void close(const std::string& device) override;
  void capture(const std::string& device, double seconds, std::vector<float>& out) override;

  const std::string& lastError() const { return lastError_; }

 private:
  bool initialised_ = false;
  std::map<std::string, SDL_AudioDeviceID> open_;
  std::string lastError_;
};

}  // namespace qv
