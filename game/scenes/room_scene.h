// The builder of the room "ActionCheck": the heroine, her needs on the status buttons, the games and shop
// panels, and the controller "Interface".
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildActionCheck(qv::Scene& scene);

}  // namespace game
