// The five things standing about the ordinary room that the room's object switch shows and hides: a teddy
// bear "Osito", a potted flower "Maceta", a stack of toy blocks "Cubos", a ball "Pelota" and a floor cushion
// "Cojin". The teddy and the blocks sit on a wall shelf at her left, the flower pot on one at her right, the
// cushion and the ball on the floor; all shown. The ball is the one the heroine's foot kicks (a physics body).
#pragma once
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct RoomObjectNames {
  static constexpr std::array<std::string_view, 5> kObjects = {"Osito", "Maceta", "Cubos", "Pelota", "Cojin"};
  static constexpr std::array<std::string_view, 2> kShelves = {"EstanteIzq", "EstanteDer"};
  // The shelves against the wall: the left one low (the heroine's needs are above it on the screen), the right
  // one higher (the creature's bath button is below it); their middles (+x is her left).
  static constexpr float kShelfZ = -1.26f, kLeftShelfX = 0.52f, kRightShelfX = -0.66f;
  static constexpr float kLeftShelfTop = 0.28f, kRightShelfTop = 0.56f;
  static constexpr float kShelfToyScale = 0.75f;  // the teddy and the blocks, sized for the shelf
  static constexpr glm::vec3 kBallAt{0.2f, 0.0f, -0.5f};
  static constexpr float kBallRadius = 0.09f;
};

// Builds them under `parent`, in the order of kObjects.
std::array<qv::GameObject*, 5> buildRoomObjects(qv::Scene& scene, qv::GameObject* parent);

}  // namespace game
