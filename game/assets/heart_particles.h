// The hearts that rise from the heroine while she is stroked: a particle emitter "PartCorazones" that plays
// all the time with its emission off; the room switches emission on while a finger is on her.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

qv::GameObject& buildHearts(qv::Scene& scene, qv::GameObject* parent = nullptr);

}  // namespace game
