// Registration of animated components with the engine's animation system.
#include "engine/animation/animated_component.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

// system_ is not copied: the copy is registered with no system until its own onAttached() runs.
AnimatedComponent::AnimatedComponent(const AnimatedComponent& other, int copyTag)
    : Component(other, copyTag), enabled_(other.enabled_), unscaledTime_(other.unscaledTime_) {}

// Covers destruction while still registered. After onDetached() the pointer is null and nothing is
// left to remove.
AnimatedComponent::~AnimatedComponent() {
  if (system_) system_->remove(*this);
}

void AnimatedComponent::onAttached() {
  system_ = engine().system<AnimationSystem>();
  if (system_) {
    system_->add(*this);
  } else {
    // Not fatal: system_ stays null, and step() can still be called directly.
    engine().log().line("animation on '" + gameObject().name() + "': the engine has no animation system");
  }
}

void AnimatedComponent::onDetached() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void AnimatedComponent::sendEvents(std::vector<AnimationEvent>& pending) {
  if (pending.empty()) return;
  std::vector<AnimationEvent> events;
  events.swap(pending);
  // A receiver may destroy the object and this component with it, so the loop touches only locals.
  auto self = gameObject().weak();
  for (const AnimationEvent& e : events) {
    auto obj = self.lock();
    if (!obj || obj->isDestroyed() || !obj->activeInHierarchy()) break;
    obj->send(e.message, e.arg, e.receiver);
  }
}

}  // namespace qv
