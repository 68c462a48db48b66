// The plane's width from the screen's shape.
#include "game/camera/fills_view.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

// Derives the plane's width from its height and the window's aspect, and writes the scale only
// when it differs.
void FillsView::fit() {
  glm::ivec2 screen = engine().input().screenSize();
  // Without an area there is no aspect, so the last scale stays.
  if (screen.x <= 0 || screen.y <= 0) return;
  float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  glm::vec3 s = transform().localScale();
  float width = height * aspect;
  if (std::abs(std::abs(s.x) - width) < 1e-4f && s.y == height) return;
  // Height 3 at 800 x 600 gives 4, or -4 when mirrored.
  s.x = std::copysign(width, s.x);
  s.y = height;
  transform().setLocalScale(s);
}

}  // namespace game
