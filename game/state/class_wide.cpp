// The engine's one set of class-wide values.
#include "game/state/class_wide.h"

#include <memory>

#include "engine/core/engine.h"

namespace game {

ClassWide& ClassWide::of(qv::Engine& engine) {
  if (ClassWide* mine = engine.system<ClassWide>()) return *mine;
  return engine.addSystem(std::make_unique<ClassWide>());
}

}  // namespace game
