// Every frame, so a window resized or a phone turned moves the element at once.
#include "game/room/width_placement.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

void WidthPlacement::start() { apply(); }

void WidthPlacement::update() { apply(); }

void WidthPlacement::apply() {
  qv::Canvas* c = canvas.get();
  auto* rect = gameObject().get<qv::UiRect>();
  if (!c || !rect) return;
  const qv::UiSystem* ui = engine().system<qv::UiSystem>();
  glm::ivec2 screen = engine().input().screenSize();
  float width = ui ? ui->canvasSize(*c).x : static_cast<float>(screen.x) / c->pixelsPerUnit(screen);
  const Place& p = placeFor(width);
  rect->anchorMin = rect->anchorMax = p.anchor;
  rect->anchoredPosition = p.position;
}

}  // namespace game
