// The game's scene list, in its fixed order: "intro" first and the room "ActionCheck" at index 1.
#pragma once

namespace qv {
class Engine;
}

namespace game {

void registerScenes(qv::Engine& engine);

}  // namespace game
