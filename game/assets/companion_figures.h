// Figures of the heroine's three companions placed in the room: "totoro" (a round, sleepy forest spirit),
// "dragon" (a small green dragon) and "gatito" (a kitten). Each stands on y = 0 facing +z, has a collider on
// its root (so taps and ray casts find it by name) and, when asked, a rigid body to be nudged.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

struct CompanionOptions {
  bool rigidbody = false;
  bool outlines = false;  // mesh outline shells, as for the heroine
};

qv::GameObject& buildTotoro(qv::Scene& scene, const CompanionOptions& options = {});
qv::GameObject& buildDragon(qv::Scene& scene, const CompanionOptions& options = {});
qv::GameObject& buildGatito(qv::Scene& scene, const CompanionOptions& options = {});

}  // namespace game
