// The heroine's states for the sword game, on her base layer: walking "WALK00", the jump "Jump", the sword
// swing "ATTACK00" and the two hurts "DAMAGED00" (a flinch) and "DAMAGED01" (knocked over, the eleventh hit).
// Every one but the walk plays once and settles back into the breathing idle; a "Jump" or "DAMAGED00" another
// game added first is kept as it is.
#pragma once
#include <string_view>

namespace qv {
class AnimatorLayer;
}

namespace game {

struct SwordStates {
  static constexpr std::string_view kWalk = "WALK00";
  static constexpr std::string_view kJump = "Jump";
  static constexpr std::string_view kAttack = "ATTACK00";
  static constexpr std::string_view kHurt = "DAMAGED00";
  static constexpr std::string_view kKnocked = "DAMAGED01";
};

void addSwordStates(qv::AnimatorLayer& base);

}  // namespace game
