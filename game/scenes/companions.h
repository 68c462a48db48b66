// The room's companions as scene objects with their behaviours: the dragon (its clips and `IADragonpeq`) and
// the tossed toy (`totoro` and its knock). Used by the room and the bedroom.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// The dragon at `position`, turned `yaw` degrees, hidden: a physics body that keeps upright, the clip player
// with its waiting, running and hurt clips, and its behaviour. `secondSpot` may be null.
qv::GameObject& addDragonCompanion(qv::Scene& scene, glm::vec3 position, float yaw, qv::GameObject* secondSpot);
// Makes a built toy a `totoro`: its sound source and the knock it plays on landing.
void makeToy(qv::GameObject& toy);

}  // namespace game
