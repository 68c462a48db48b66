// The game's icon, painted: the window's icon and the desktop menu's (quorvain-icon writes it as a PNG).
#pragma once
#include "engine/render/image.h"

namespace game {

// A rounded coral tile with a white heart and a gold star, `size` pixels square, transparent corners.
qv::Image appIcon(int size);

}  // namespace game
