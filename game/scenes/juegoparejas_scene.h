// The memory game "juegoparejas": twenty cards on a picnic cloth in the garden, the heroine beside them, the cat.
#pragma once
#include "engine/core/scene.h"

namespace game {

void buildJuegoparejas(qv::Scene& s);

}  // namespace game
