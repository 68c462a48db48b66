// Stepping the animated components after the frame's routines, with scaled or unscaled time.
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "engine/animation/animated_component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

// Steps the registered components once per frame, giving each scaled or unscaled time and skipping
// disabled ones and those on inactive objects. The list may change while a step runs: additions go
// to its end, and removals leave a null that animate() clears after the pass.
AnimationSystem& AnimationSystem::install(Engine& engine) {
  if (auto* s = engine.system<AnimationSystem>()) return *s;
  return engine.addSystem(std::make_unique<AnimationSystem>(engine));
}

void AnimationSystem::animate(float dt) {
  float unscaled = engine_.time().unscaledDeltaTime;
  stepping_ = true;
  size_t n = components_.size();  // components added by an event start next frame
  for (size_t i = 0; i < n; ++i) {
    // Read by index, because an addition during a step can reallocate the vector.
    AnimatedComponent* c = components_[i];
    if (!c || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
    c->step(c->usesUnscaledTime() ? unscaled : dt);
  }
  stepping_ = false;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

void AnimationSystem::add(AnimatedComponent& c) {
  if (std::find(components_.begin(), components_.end(), &c) == components_.end()) components_.push_back(&c);
}

void AnimationSystem::remove(AnimatedComponent& c) {
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it == components_.end()) return;
  // Erasing during a pass would shift the later components and make the loop skip one.
  if (stepping_) {
    *it = nullptr;
  } else {
    components_.erase(it);
  }
}

size_t AnimationSystem::count() const {
  return static_cast<size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

}  // namespace qv
