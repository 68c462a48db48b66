// Where the microphone's samples come from: fake devices (headless) or capture devices (desktop, SDL).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qv {

class MicrophoneBackend {
 public:
  virtual ~MicrophoneBackend() = default;
  virtual std::string name() const = 0;
  virtual std::vector<std::string> devices() = 0;

  // The device that a name asked for by the game means; an empty name is the default (first) device.
  // Nothing when no device answers to it. A desktop backend may map well-known names onto its default device.
  virtual std::optional<std::string> resolve(const std::string& requested) {
    std::vector<std::string> all = devices();
    if (requested.empty()) {
      if (all.empty()) return std::nullopt;
      return all.front();
    }
    for (const std::string& d : all)
      if (d == requested) return d;
    return std::nullopt;
  }

  // Starts capturing mono samples at `sampleRate`; false when the device cannot be opened.
  virtual bool open(const std::string& device, int sampleRate) = 0;
  virtual void close(const std::string& device) = 0;
  // Appends the mono samples captured since the last call. `seconds` is the frame's real length: a fake device
  // makes up that many samples, a real one hands over what it has buffered.
  virtual void capture(const std::string& device, double seconds, std::vector<float>& out) = 0;
};

}  // namespace qv
