// Microphone recordings: clips that a backend's samples fill once a frame.
#include "engine/audio/microphone.h"

#include <algorithm>
#include <span>

#include "engine/core/engine.h"

namespace qv {

// Keeps at most one recording per device and fills its clip a frame at a time. start() resolves
// the name, checks the settings, ends any earlier recording on that device, opens it and shares a
// new mono clip with the caller. beginFrame() captures each device into scratch_, and store()
// copies that to the clip's write position. A recording is listed only while it runs, so
// isRecording() and position() are plain lookups.
Microphone::Microphone(Engine& engine, std::unique_ptr<MicrophoneBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

Microphone::~Microphone() {
  for (Recording& r : recordings_) backend_->close(r.device);
}

std::vector<std::string> Microphone::devices() const { return backend_->devices(); }

std::shared_ptr<AudioClip> Microphone::start(const std::string& deviceName, bool loop, int lengthSeconds,
                                             int sampleRate) {
  std::optional<std::string> device = backend_->resolve(deviceName);
  if (!device) {
    engine_.log().line("microphone: no device named '" + deviceName + "'");
    return nullptr;
  }
  if (lengthSeconds < 1 || lengthSeconds > kMaxLengthSeconds || sampleRate < kMinRate || sampleRate > kMaxRate) {
    engine_.log().line("microphone: cannot record " + std::to_string(lengthSeconds) + " s at " +
                       std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  // Runs before open() so that the device is closed first and never listed twice. If opening then
  // fails, the earlier recording has still ended.
  end(*device);
  if (!backend_->open(*device, sampleRate)) {
    engine_.log().line("microphone: device '" + *device + "' cannot be opened");
    return nullptr;
  }
  // Five seconds at 44100 Hz make a clip of 220500 frames.
  auto clip = AudioClip::silence(*device, static_cast<int64_t>(lengthSeconds) * sampleRate, 1, sampleRate);
  recordings_.push_back({*device, clip, loop, 0});
  return clip;
}

const Microphone::Recording* Microphone::find(const std::string& deviceName) const {
  std::optional<std::string> device = backend_->resolve(deviceName);
  if (!device) return nullptr;
  for (const Recording& r : recordings_)
    if (r.device == *device) return &r;
  return nullptr;
}

bool Microphone::isRecording(const std::string& deviceName) const { return find(deviceName) != nullptr; }

int64_t Microphone::position(const std::string& deviceName) const {
  const Recording* r = find(deviceName);
  return r ? r->write : 0;
}

void Microphone::end(const std::string& deviceName) {
  if (const Recording* r = find(deviceName)) {
    // Copied because r points into recordings_, whose elements are moved and destroyed while the
    // predicate is still comparing names.
    std::string device = r->device;
    backend_->close(device);
    std::erase_if(recordings_, [&](const Recording& x) { return x.device == device; });
  }
}

void Microphone::close(Recording& r) { backend_->close(r.device); }

void Microphone::beginFrame() {
  double dt = engine_.time().unscaledDeltaTime;
  for (Recording& r : recordings_) {
    // The buffer is shared by all recordings, so one device's samples must not reach the next
    // one's clip.
    scratch_.clear();
    backend_->capture(r.device, dt, scratch_);
    store(r, scratch_);
  }
  // Non-looping recordings that filled their clip have stopped.
  std::erase_if(recordings_, [this](Recording& r) {
    // A looping recording never rests at the end, since store() wraps its position to 0.
    bool full = !r.loop && r.write >= r.clip->samples();
    if (full) close(r);
    return full;
  });
}

void Microphone::store(Recording& r, const std::vector<float>& samples) {
  const int64_t frames = r.clip->samples();
  std::span<const float> in(samples);
  if (r.loop && static_cast<int64_t>(in.size()) > frames) {
    // More than a whole clip in one go: only the newest clip-length survives the wrap.
    int64_t drop = static_cast<int64_t>(in.size()) - frames;
    // With 100 frames, write at 30 and 250 samples, 150 are dropped and write moves to 80, where
    // it would have been after storing them all.
    r.write = (r.write + drop) % frames;
    in = in.subspan(static_cast<size_t>(drop));
  }
  // For a non-looping recording, samples beyond the end of the clip are discarded here.
  while (!in.empty() && r.write < frames) {
    // Stops at the clip's end, so a wrapping block is written in two pieces: 20 frames from 80,
    // then the rest from 0.
    auto n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(in.size()), frames - r.write));
    r.clip->write(r.write, in.first(n));
    r.write += static_cast<int64_t>(n);
    in = in.subspan(n);
    if (r.write == frames && r.loop) r.write = 0;
  }
}

}  // namespace qv
