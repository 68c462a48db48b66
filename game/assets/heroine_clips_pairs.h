// The heroine's states at the memory-pairs table: watching the cards, a hop on a pair, a flinch on a miss and
// her celebration when the table is cleared, with the bool parameters the game drives.
#pragma once
#include "engine/animation/animator_controller.h"

namespace game {

// Adds "WAIT04", "Jump", "DAMAGED00" and "JUEGA00" to the base layer and the bools "Rest", "Jump" and "Juega".
// The game cross-fades into the first three itself and clears "Rest" and "Jump" with every new pose; "Jump" and
// "DAMAGED00" play once and settle into "WAIT04"; "Juega" set leads any of the three into "JUEGA00", which loops
// until the scene ends.
void addPairsStates(qv::AnimatorController& controller);

}  // namespace game
