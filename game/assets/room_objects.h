// The five things standing about the ordinary room that the room's object switch shows and hides: a teddy
// bear "Osito", a potted flower "Maceta", a stack of toy blocks "Cubos", a ball "Pelota" and a floor cushion
// "Cojin". Each stands on the floor (y = 0) at its place in the room, shown.
#pragma once
#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct RoomObjectNames {
  static constexpr std::array<std::string_view, 5> kObjects = {"Osito", "Maceta", "Cubos", "Pelota", "Cojin"};
};

// Builds them under `parent`, in the order of kObjects.
std::array<qv::GameObject*, 5> buildRoomObjects(qv::Scene& scene, qv::GameObject* parent);

}  // namespace game
