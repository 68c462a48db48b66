/*
 * Pays half the score rounded down: 701 gives 350, as does any higher score.
 */
#include "game/jump/jump_rules.h"

namespace game::jump {

int payout(int score) { return score < 702 ? score / 2 : 350; }

}  // namespace game::jump
