// The microphone as the game sees it: start a device recording into a clip, ask where it writes, end it.
//
//   auto clip = mic.start("Built-in Microphone", true, 5, 44100);  // a 5 s looping clip that fills as time goes
//   source.setClip(clip); source.play();                            // plays what has been recorded so far
//
// A looping recording wraps round and overwrites the clip from its start; a non-looping one stops by itself
// when the clip is full. Samples arrive once a frame (beginFrame), a frame's real time at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/microphone_backend.h"
#include "engine/core/system.h"

namespace qv {

class Engine;

class Microphone : public System {
 public:
  static constexpr int kMaxLengthSeconds = 3600;
  static constexpr int kMinRate = 1000;
  static constexpr int kMaxRate = 192000;

  Microphone(Engine& engine, std::unique_ptr<MicrophoneBackend> backend);
  ~Microphone() override;

  std::vector<std::string> devices() const;
  // An empty name is the default device. An unknown device or bad settings: null and one log line.
  // Starting a device that is already recording ends that recording and starts afresh in a new clip.
  std::shared_ptr<AudioClip> start(const std::string& deviceName, bool loop, int lengthSeconds, int sampleRate);
  bool isRecording(const std::string& deviceName) const;
  // The next frame of the clip to be written, in samples; 0 when the device is not recording.
  int64_t position(const std::string& deviceName) const;
  // Stops the recording; the clip keeps what it holds.
  void end(const std::string& deviceName);

  MicrophoneBackend& backend() const { return *backend_; }
  void beginFrame() override;

 private:
  struct Recording {
    std::string device;
    std::shared_ptr<AudioClip> clip;
    bool loop = true;
    int64_t write = 0;
  };
  const Recording* find(const std::string& deviceName) const;
  void store(Recording& r, const std::vector<float>& samples);
  void close(Recording& r);

  Engine& engine_;
  std::unique_ptr<MicrophoneBackend> backend_;
  std::vector<Recording> recordings_;
  std::vector<float> scratch_;
};

}  // namespace qv
