// The room's shop panel: the coin display, the message line, the scrolling column of item rows built from
// the template "PTienda", and the shop controller tienda1 on the room's controller object.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

class tienda1;

// Fills the (empty) shop card `panel` and adds the shop to `controller` ("Interface").
tienda1& buildShopPanel(qv::Scene& s, qv::GameObject& panel, qv::GameObject& controller);

}  // namespace game
