// The per-engine set of shared match-three values.
#include "game/match3/match3_shared.h"

#include <memory>

#include "engine/core/engine.h"

namespace game {

Match3Shared& Match3Shared::of(qv::Engine& engine) {
  if (auto* s = engine.system<Match3Shared>()) return *s;
  return engine.addSystem(std::make_unique<Match3Shared>());
}

}  // namespace game
