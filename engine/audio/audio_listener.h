// The ears of the scene (usually on the main camera): the master volume and pause, which outlive the scene.
#pragma once
#include <memory>

#include "engine/core/component.h"

namespace qv {

class AudioSystem;

class AudioListener : public Component {
 public:
  AudioListener() = default;
  std::unique_ptr<Component> clone() const override;

  // Forwarded to the audio system, so a value set in one scene holds in the next.
  float volume() const;
  void setVolume(float v);
  bool paused() const;
  void setPaused(bool on);

 protected:
  AudioListener(const AudioListener& o, int copyTag) : Component(o, copyTag) {}

 private:
  AudioSystem* system() const;
};

}  // namespace qv
