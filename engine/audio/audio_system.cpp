// The audio system: play model on the game thread, snapshot hand-over to the mixer.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace qv {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioSettings settings)
    : engine_(engine), backend_(std::move(backend)) {
  outputOpen_ = backend_ && backend_->open(settings.format, mixer_);
  if (!outputOpen_)
    engine_.log().line("audio: no output device (" + (backend_ ? backend_->name() : std::string("none")) +
                       "), sound is silent");
}

AudioSystem::~AudioSystem() {
  if (backend_ && outputOpen_) backend_->close();
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setMasterVolume(float v) {
  if (!std::isnan(v)) masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::add(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::sceneLoaded(Scene&) {
  std::vector<AudioSource*> list = sources_;  // playing can log, and logging must not see a list change
  for (AudioSource* s : list) s->playOnAwakeIfDue();
}

void AudioSystem::beginFrame() {
  if (!paused_) {
    double dt = engine_.time().unscaledDeltaTime;
    for (AudioSource* s : sources_) s->advance(dt);
  }
  std::vector<AudioSource*> list = sources_;
  for (AudioSource* s : list) s->playOnAwakeIfDue();
}

void AudioSystem::endOfFrame() {
  // After the frame was drawn (the render system comes first): a clip made meanwhile on another thread cost
  // the frame nothing.
  for (AudioSource* s : sources_) s->takePendingClip();
  submit();
  if (outputOpen_) backend_->frameSubmitted(engine_.time().unscaledDeltaTime);
}

void AudioSystem::pauseChanged(bool paused) {
  // Frames stop while the app is away; tell the device now rather than at a frame that will not come.
  appAway_ = paused;
  submit();
}

void AudioSystem::submit() {
  MixSnapshot snap;
  snap.masterVolume = masterVolume_;
  snap.masterMute = masterMute_;
  snap.paused = paused_ || appAway_;
  for (const AudioSource* s : sources_)
    if (s->isActiveAndEnabled()) s->appendVoices(snap.voices);
  mixer_.submit(std::move(snap));
}

}  // namespace qv
