// The heroine's two states in the jump game: "Salta" (springing up off a cloud, arms raised) and "Aterriza"
// (coming down with her arms spread like wings, skirt and legs loose).
#pragma once

namespace qv {
class AnimatorLayer;
}

namespace game {

void addJumpGameStates(qv::AnimatorLayer& base);

}  // namespace game
