// UI scroll views. Everything is worked out in the units of the content's parent, where the content's
// anchoredPosition lives.
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace qv {

// Scrolls by shifting the content's anchoredPosition, with the view and content rectangles
// measured afresh through UiLayout for each request. Both scrollBy and setNormalizedPosition turn
// their input into a shift in the content parent's units and pass it to moveContent, which limits
// it, applies it and raises the event.
struct UiScrollView::Geometry {
  UiRect* rect = nullptr;
  UiArea view, content;  // in the content parent's units
  glm::vec2 unitsPerPixel{1.0f};
};

UiScrollView::UiScrollView(const UiScrollView& o, int tag)
    : UiComponent(o, tag),
      content(o.content.forClone(o.gameObject())),
      horizontal(o.horizontal),
      vertical(o.vertical),
      onValueChanged(o.onValueChanged) {}

std::unique_ptr<Component> UiScrollView::clone() const {
  return std::unique_ptr<UiScrollView>(new UiScrollView(*this, 0));
}

bool UiScrollView::geometry(Geometry& g) const {
  GameObject* c = content.get();
  g.rect = content.component<UiRect>();
  if (!c || !g.rect || !c->transform().parent()) return false;
  const UiSystem* ui = engine().system<UiSystem>();
  UiLayout layout = ui ? ui->geometry() : UiLayout(engine().input().screenSize());
  auto parent = layout.place(c->transform().parent()->gameObject());
  auto self = layout.place(gameObject());
  auto inner = layout.place(*c);
  if (!parent || !self || !inner) return false;
  // Both rectangles go from pixels back through the parent's map, which makes them comparable and
  // takes in any scale on the content itself.
  g.view = parent->map.invert(self->screen);
  g.content = parent->map.invert(inner->screen);
  g.unitsPerPixel = 1.0f / parent->map.scale;
  return true;
}

bool UiScrollView::moveContent(glm::vec2 d, const Geometry& g) {
  const UiArea& v = g.view;
  const UiArea& c = g.content;
  // Content larger than the view may move until its edge meets the view's; smaller content keeps to the top left.
  float lo = v.xMax() - c.xMax(), hi = v.x - c.x;
  // With the view at 0 to 100 and content at 0 to 300, lo is -200 and hi is 0, so content can only
  // move left, by up to 200. Smaller content ignores the request and lines up its left edge.
  d.x = !horizontal ? 0.0f : c.width > v.width ? std::clamp(d.x, lo, hi) : hi;
  lo = v.yMax() - c.yMax(), hi = v.y - c.y;
  // With y up, lo is the shift that makes the top edges meet, so smaller content uses it here
  // where x uses hi.
  d.y = !vertical ? 0.0f : c.height > v.height ? std::clamp(d.y, lo, hi) : lo;
  // Shifts this small count as no movement, so listeners are not called.
  if (std::abs(d.x) < 1e-5f && std::abs(d.y) < 1e-5f) return false;
  g.rect->anchoredPosition += d;
  // Comes after the shift because normalizedPosition measures the layout again.
  onValueChanged.invoke(normalizedPosition());
  return true;
}

bool UiScrollView::scrollBy(glm::vec2 pixels) {
  Geometry g;
  return geometry(g) && moveContent(pixels * g.unitsPerPixel, g);
}

glm::vec2 UiScrollView::normalizedPosition() const {
  Geometry g;
  if (!geometry(g)) return {0, 1};
  float hiddenW = g.content.width - g.view.width, hiddenH = g.content.height - g.view.height;
  // Content 300 wide starting 50 left of a view 100 wide gives 50 / 200 = 0.25. When nothing is
  // hidden, the result is the left and top end.
  return {hiddenW > 0 ? std::clamp((g.view.x - g.content.x) / hiddenW, 0.0f, 1.0f) : 0.0f,
          hiddenH > 0 ? std::clamp((g.view.y - g.content.y) / hiddenH, 0.0f, 1.0f) : 1.0f};
}

void UiScrollView::setNormalizedPosition(glm::vec2 n) {
  Geometry g;
  if (!geometry(g)) return;
  n = glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f));
  float hiddenW = std::max(0.0f, g.content.width - g.view.width);
  float hiddenH = std::max(0.0f, g.content.height - g.view.height);
  glm::vec2 target{g.view.x - n.x * hiddenW, g.view.y - n.y * hiddenH};
  // Passes the distance still to go, not the target; an axis that is switched off stays put.
  moveContent(target - g.content.min(), g);
}

}  // namespace qv
