// The base of the components the animation system steps: the state machine (Animator) and the clip player.
#pragma once
#include <vector>

#include "engine/core/component.h"

namespace qv {

class AnimationSystem;
struct AnimationEvent;

class AnimatedComponent : public Component {
 public:
  ~AnimatedComponent() override;

  // A disabled component keeps its state and writes nothing until enabled again.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // Menus that pause the game (time scale 0) still animate their own buttons.
  bool usesUnscaledTime() const { return unscaledTime_; }
  void setUsesUnscaledTime(bool on) { unscaledTime_ = on; }

  // Advances by `dt` seconds, writes the animated properties and sends the events passed. The system calls it
  // once per frame; tests and tools may call it directly (step(0) writes the pose without advancing).
  virtual void step(float dt) = 0;

 protected:
  AnimatedComponent() = default;
  AnimatedComponent(const AnimatedComponent& other, int copyTag);
  void onAttached() override;
  void onDetached() override;
  // Sends the events passed in a step to this object's behaviours, stopping if a receiver destroys or
  // deactivates the object. The list is emptied first, so a receiver may drive this component again.
  void sendEvents(std::vector<AnimationEvent>& events);

 private:
  AnimationSystem* system_ = nullptr;
  bool enabled_ = true;
  bool unscaledTime_ = false;
};

}  // namespace qv
