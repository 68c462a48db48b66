// The listener: a scene-side handle on the audio system's master settings.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace qv {

// Forwards volume and pause to the engine's AudioSystem, looked up on each call, and keeps no copy
// here. Without that system, reads give volume 1 and not paused, and writes do nothing.
std::unique_ptr<Component> AudioListener::clone() const {
  // A plain new, because std::make_unique cannot reach the protected constructor.
  return std::unique_ptr<Component>(new AudioListener(*this, 0));
}

AudioSystem* AudioListener::system() const { return engine().system<AudioSystem>(); }

float AudioListener::volume() const {
  AudioSystem* s = system();
  return s ? s->masterVolume() : 1.0f;
}

void AudioListener::setVolume(float v) {
  if (AudioSystem* s = system()) s->setMasterVolume(v);
}

bool AudioListener::paused() const {
  AudioSystem* s = system();
  return s && s->paused();
}

void AudioListener::setPaused(bool on) {
  if (AudioSystem* s = system()) s->setPaused(on);
}

}  // namespace qv
