// The game's icon.
#include "game/assets/app_icon.h"

#include "game/assets/canvas.h"
#include "game/assets/palette.h"

namespace game {

qv::Image appIcon(int size) {
  const float s = static_cast<float>(size);
  Canvas c(size, size);
  const float margin = s * 0.04f, radius = s * 0.22f;
  const float soft = std::max(1.0f, s / 128.0f);
  // The tile: coral, a shade deeper at the bottom, with a soft lighter band at the top.
  c.roundedRect({margin, margin}, {s - margin, s - margin}, radius, shade(Palette::ui().button, 0.88f), soft);
  c.roundedRect({margin, s * 0.42f}, {s - margin, s - margin}, radius, Palette::ui().button, soft);
  c.heart({s * 0.5f, s * 0.46f}, s * 0.58f, qv::Color(1.0f), soft);
  c.star({s * 0.74f, s * 0.74f}, s * 0.13f, s * 0.06f, 5, Palette::colour("star"), soft);
  return c.image();
}

}  // namespace game
