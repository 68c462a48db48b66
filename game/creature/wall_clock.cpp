#include "game/creature/wall_clock.h"

#include "engine/core/engine.h"

namespace game {

double wallSeconds(qv::Engine& engine) {
  const WallClock& c = engine.service<WallClock>();
  return c.source ? c.source() : engine.platform().wallClock();
}

}  // namespace game
