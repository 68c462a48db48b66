// The jump game "Jumpgame": a sky climb over soft clouds.
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildJumpgame(qv::Scene& s);

}  // namespace game
