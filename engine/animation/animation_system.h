// The engine system that steps every enabled Animator and clip player once per frame, in the order they came.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/system.h"

namespace qv {

class AnimatedComponent;
class Engine;

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  // The engine's animation system, added when it has none yet.
  static AnimationSystem& install(Engine& engine);

  void animate(float dt) override;

  // Called by the components themselves when they are attached and detached.
  void add(AnimatedComponent& c);
  void remove(AnimatedComponent& c);
  size_t count() const;

 private:
  Engine& engine_;
  std::vector<AnimatedComponent*> components_;  // null entries wait for the end of a pass
  bool stepping_ = false;
};

}  // namespace qv
