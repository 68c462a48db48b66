// The audio system: keeps the scene's sources (and kept objects'), moves their play positions each frame and
// hands the mixer a snapshot of what is audible, so that the device thread never touches scene objects.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/system.h"

namespace qv {

class AudioSource;
class Engine;

struct AudioSettings {
  AudioFormat format;  // asked of the backend; it may give something else
};

class AudioSystem : public System {
 public:
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend, AudioSettings settings = {});
  ~AudioSystem() override;

  // Global, like the listener's: they outlive scenes.
  float masterVolume() const { return masterVolume_; }
  void setMasterVolume(float v);  // clamped to 0..1
  bool masterMute() const { return masterMute_; }
  void setMasterMute(bool on) { masterMute_ = on; }
  // Holds every source where it is (positions stop moving) and silences the output.
  bool paused() const { return paused_; }
  void setPaused(bool on) { paused_ = on; }

  bool outputOpen() const { return outputOpen_; }
  AudioBackend& backend() const { return *backend_; }
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // Frame hooks.
  void sceneLoaded(Scene&) override;     // play-on-awake of the scene's sources
  void beginFrame() override;            // move play positions by the frame's unscaled time; end finished clips
  void endOfFrame() override;            // take pending clips, hand the frame's snapshot to the mixer
  void pauseChanged(bool paused) override;

  // Called by AudioSource.
  void add(AudioSource& s);
  void remove(AudioSource& s);
  uint64_t nextVoiceId() { return ++voiceIds_; }

 private:
  void submit();

  Engine& engine_;
  AudioMixer mixer_;                       // declared before the backend: the backend stops pulling first
  std::unique_ptr<AudioBackend> backend_;
  bool outputOpen_ = false;
  std::vector<AudioSource*> sources_;
  float masterVolume_ = 1.0f;
  bool masterMute_ = false;
  bool paused_ = false;
  bool appAway_ = false;
  uint64_t voiceIds_ = 0;
};

}  // namespace qv
