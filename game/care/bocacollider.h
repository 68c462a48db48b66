// Marks the heroine's mouth collider in the kitchen; it has no behaviour of its own.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class bocacollider : public qv::Behaviour {};

}  // namespace game
