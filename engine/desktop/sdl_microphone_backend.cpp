// SDL capture devices.
#include "engine/desktop/sdl_microphone_backend.h"

namespace qv {

// Records from SDL capture devices without a callback: SDL queues the samples and capture() drains
// them. resolve() turns a requested name into a listed device, open() starts it, and open_ maps
// that name to its SDL id for capture() and close().
SdlMicrophoneBackend::SdlMicrophoneBackend() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!initialised_) lastError_ = SDL_GetError();
}

SdlMicrophoneBackend::~SdlMicrophoneBackend() {
  // Devices are closed before the audio subsystem they belong to is released.
  for (auto& [name, id] : open_) SDL_CloseAudioDevice(id);
  open_.clear();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophoneBackend::devices() {
  std::vector<std::string> out;
  if (!initialised_) return out;
  int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(name);
  return out;
}

// An exact match wins, even for the built-in name; otherwise only that name or an empty one falls
// back to the first listed device. Any other unknown name gives nullopt.
std::optional<std::string> SdlMicrophoneBackend::resolve(const std::string& requested) {
  std::vector<std::string> all = devices();
  for (const std::string& d : all)
    if (d == requested) return d;
  if ((requested.empty() || requested == kBuiltIn) && !all.empty()) return all.front();
  return std::nullopt;
}

bool SdlMicrophoneBackend::open(const std::string& device, int sampleRate) {
  if (!initialised_ || sampleRate <= 0) return false;
  // Reopening replaces the old device; otherwise its id would be overwritten in open_ and never
  // closed.
  close(device);
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // queued: SDL_DequeueAudio hands over what has arrived
  // No changes allowed: SDL converts whatever the hardware gives into mono floats at the asked rate.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(device.c_str(), 1, &want, &have, 0);
  std::vector<std::string> all = devices();
  // The first listed device stands for the default in resolve(), so if it won't open by name,
  // SDL's own default is tried. It is still stored under the requested name.
  if (id == 0 && !all.empty() && all.front() == device) id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (id == 0) {
    lastError_ = SDL_GetError();
    return false;
  }
  open_[device] = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SdlMicrophoneBackend::close(const std::string& device) {
  auto it = open_.find(device);
  if (it == open_.end()) return;
  SDL_CloseAudioDevice(it->second);
  open_.erase(it);
}

void SdlMicrophoneBackend::capture(const std::string& device, double, std::vector<float>& out) {
  auto it = open_.find(device);
  if (it == open_.end()) return;
  Uint32 bytes = SDL_GetQueuedAudioSize(it->second);
  size_t count = bytes / sizeof(float);
  if (count == 0) return;
  size_t at = out.size();
  out.resize(at + count);
  Uint32 got = SDL_DequeueAudio(it->second, out.data() + at, static_cast<Uint32>(count * sizeof(float)));
  // Appends to `out` and trims it to what was really delivered: 4096 bytes add 1024 samples.
  out.resize(at + got / sizeof(float));
}

}  // namespace qv
