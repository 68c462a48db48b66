// The headless output: the real mixer rendering into memory, on demand or a frame's worth at a time.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace qv {

struct HeadlessAudioConfig {
  bool renderEachFrame = false;  // append each frame's real length of output to recorded()
  bool noDevice = false;         // open() fails, as on a machine with no sound card
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(HeadlessAudioConfig config = {}) : config_(config) {}
  std::string name() const override { return "headless"; }
  bool open(AudioFormat requested, AudioMixer& mixer) override;
  void close() override { mixer_ = nullptr; }
  void frameSubmitted(double seconds) override;

  bool isOpen() const { return mixer_ != nullptr; }
  AudioFormat format() const { return format_; }
  // Mixes `frames` frames now (interleaved); silence when closed.
  std::vector<float> render(size_t frames);
  // With renderEachFrame: everything rendered frame by frame so far.
  const std::vector<float>& recorded() const { return recorded_; }
  void clearRecorded() { recorded_.clear(); }

 private:
  HeadlessAudioConfig config_;
  AudioFormat format_;
  AudioMixer* mixer_ = nullptr;
  double owed_ = 0.0;  // fractional frames carried to the next frame
  std::vector<float> recorded_;
};

}  // namespace qv
