// Every frame, so a window resized or a phone turned moves the element at once.
#include "game/room/width_placement.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

// The canvas is held as a Ref, which apply() tests on each pass before it measures anything.
WidthPlacement& WidthPlacement::add(qv::GameObject& o, qv::Canvas& canvas, float wideFrom, Place narrow, Place wide) {
  auto& p = o.add<WidthPlacement>();
  p.canvas = qv::Ref<qv::Canvas>(&canvas);
  p.wideFrom = wideFrom;
  p.narrow = std::move(narrow);
  p.wide = std::move(wide);
  return p;
}

void WidthPlacement::start() { apply(); }

void WidthPlacement::update() { apply(); }

void WidthPlacement::apply() {
  qv::Canvas* c = canvas.get();
  auto* rect = gameObject().get<qv::UiRect>();
  if (!c || !rect) return;
  const qv::UiSystem* ui = engine().system<qv::UiSystem>();
  glm::ivec2 screen = engine().input().screenSize();
  // Without a UI system the width is worked out from the window: 1280 pixels at 2 pixels per unit
  // make 640 canvas units.
  float width = ui ? ui->canvasSize(*c).x : static_cast<float>(screen.x) / c->pixelsPerUnit(screen);
  const Place& p = placeFor(width);
  rect->anchorMin = p.anchor;
  rect->anchorMax = p.anchorMax.value_or(p.anchor);
  rect->anchoredPosition = p.position;
  // A place with no size leaves the rect's current one, so a size set by the other place stays
  // after a switch.
  if (p.size) rect->sizeDelta = *p.size;
}

}  // namespace game
