// Headless output: renders with the same mixer the desktop's device thread uses.
#include "engine/audio/headless_audio_backend.h"

#include "engine/audio/audio_mixer.h"

namespace qv {

// Lets the mixer render into memory: open() sets the format and keeps the mixer pointer, render()
// mixes on request, and frameSubmitted() records each frame's share when configured to.
bool HeadlessAudioBackend::open(AudioFormat requested, AudioMixer& mixer) {
  if (config_.noDevice) return false;
  format_ = requested;
  mixer.setFormat(requested);
  format_ = mixer.format();
  mixer_ = &mixer;
  return true;
}

std::vector<float> HeadlessAudioBackend::render(size_t frames) {
  std::vector<float> out(frames * static_cast<size_t>(format_.channels), 0.0f);
  if (mixer_ && frames > 0) mixer_->mix(out.data(), frames);
  return out;
}

void HeadlessAudioBackend::frameSubmitted(double seconds) {
  if (!config_.renderEachFrame || !mixer_ || seconds <= 0) return;
  // Carries the fraction over: 0.0125 s at 1000 Hz owes 12.5, giving 12 frames now and 13 next
  // time.
  owed_ += seconds * format_.sampleRate;
  auto frames = static_cast<size_t>(owed_);
  owed_ -= static_cast<double>(frames);
  std::vector<float> chunk = render(frames);
  recorded_.insert(recorded_.end(), chunk.begin(), chunk.end());
}

}  // namespace qv
