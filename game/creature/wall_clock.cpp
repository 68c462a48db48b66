#include "game/creature/wall_clock.h"

#include "engine/core/engine.h"

namespace game {

double wallSeconds(qv::Engine& engine) { return engine.service<WallClock>().now(); }

}  // namespace game
