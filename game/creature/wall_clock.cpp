/*
 * Gives the time from the source put into the CreatureClock service, else the platform's clock.
 */
#include "game/creature/wall_clock.h"

#include "engine/core/engine.h"

namespace game {

double wallSeconds(qv::Engine& engine) {
  const CreatureClock& c = engine.service<CreatureClock>();
  return c.source ? c.source() : engine.platform().wallClock();
}

}  // namespace game
