// The room's shop panel: the coin display, the message line, the scrolling column of item rows built from
// the template "PTienda", and the shop controller tienda1 on the room's controller object.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

class tienda1;

// Fills the (empty) shop card `panel` and adds the shop to `controller` ("Interface").
tienda1& buildShopPanel(qv::Scene& s, qv::GameObject& panel, qv::GameObject& controller);

// The rows' pictures, drawn from the worn items, the dresses and the companions once the whole room is
// built (the pictures are kept by name for later visits). `controller` carries the shop and the styling.
void paintShopPictures(qv::Scene& s, qv::GameObject& controller);

}  // namespace game
