// The builder of the title scene "intro": the name, the sound settings and the three ways into the game.
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildIntro(qv::Scene& scene);

}  // namespace game
