// The game's scene list: one ordered table of {name, builder}. "intro" is first and the room "ActionCheck"
// second (scenes go back to the room by index).
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace game {

struct SceneRow {
  std::string_view name;
  qv::SceneBuilder builder;
};

// The rows in list order.
const std::vector<SceneRow>& sceneTable();
// Registers every row with the engine, in order.
void registerScenes(qv::Engine& engine);

}  // namespace game
