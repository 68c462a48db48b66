// SDL audio output.
#include "engine/desktop/sdl_audio_backend.h"

#include <cstring>

#include "engine/audio/audio_mixer.h"

namespace qv {

// Plays sound by letting SDL's audio thread pull float frames from the mixer. open() asks for a
// format, passes the one SDL granted on to the mixer and only then starts the device, and close()
// stops the callback before the mixer pointer is dropped. A failed step leaves its reason in
// failure_, which name() appends.
SdlAudioBackend::SdlAudioBackend() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!initialised_) failure_ = SDL_GetError();
  if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
}

SdlAudioBackend::~SdlAudioBackend() {
  close();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::name() const {
  std::string n = "SDL " + (driver_.empty() ? std::string("audio") : driver_);
  if (!failure_.empty()) n += ": " + failure_;
  return n;
}

bool SdlAudioBackend::open(AudioFormat requested, AudioMixer& mixer) {
  if (!initialised_) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = requested.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(requested.channels);
  want.samples = 1024;  // about 21 ms at 48 kHz: short enough for clicks to feel immediate
  want.callback = &SdlAudioBackend::pull;
  want.userdata = this;
  mixer_ = &mixer;
  // Rate and channel count may come back changed, but not the sample format, so pull() can treat
  // the stream as floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    failure_ = SDL_GetError();
    mixer_ = nullptr;
    return false;
  }
  channels_ = have.channels;
  mixer.setFormat({have.freq, have.channels});
  // SDL opens devices paused, so channels_ and the mixer's format are settled before the first
  // callback.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return: the mixer is free after this
  device_ = 0;
  mixer_ = nullptr;
}

void SdlAudioBackend::pull(void* self, Uint8* stream, int bytes) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  // For stereo, 8192 bytes are 8192 / (4 * 2) = 1024 frames.
  auto frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(b->channels_));
  std::memset(stream, 0, static_cast<size_t>(bytes));
  if (b->mixer_) b->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace qv
