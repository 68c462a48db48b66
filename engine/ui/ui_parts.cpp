// Sorting an object's UI components by their kind bits.
#include "engine/ui/ui_parts.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace qv {
namespace {

// Sorts an object's UI components into typed slots in one pass, using the kind bits each reports.
// The first component of a kind keeps the slot. The casts are unchecked, so a component must set
// only the bits of types it really is.
template <class T>
void keepFirst(T*& slot, UiComponent* c) {
  if (!slot) slot = static_cast<T*>(c);
}

}  // namespace

UiParts UiParts::of(const GameObject& obj) {
  UiParts p;
  for (const auto& comp : obj.components()) {
    auto* c = dynamic_cast<UiComponent*>(comp.get());
    if (!c) continue;
    uint32_t k = c->uiKind();
    // The tests are independent, not a chain, because one component can carry several bits, such
    // as its own kind and Selectable.
    if (k & UiKind::Rect) keepFirst(p.rect, c);
    if (k & UiKind::Canvas) keepFirst(p.canvas, c);
    if (k & UiKind::Image) keepFirst(p.image, c);
    if (k & UiKind::Text) keepFirst(p.text, c);
    if (k & UiKind::ScrollView) keepFirst(p.scroll, c);
    if (k & UiKind::InputField) keepFirst(p.field, c);
    if (k & UiKind::Dropdown) keepFirst(p.dropdown, c);
    if (k & UiKind::Slider) keepFirst(p.slider, c);
    if ((k & UiKind::Graphic) && static_cast<UiGraphic*>(c)->raycastTarget) p.raycastGraphic = true;
    // Selectables beyond the array's four places are ignored.
    if ((k & UiKind::Selectable) && p.selectableCount < static_cast<int>(p.selectables.size()))
      p.selectables[static_cast<size_t>(p.selectableCount++)] = static_cast<UiSelectable*>(c);
  }
  return p;
}

// A scroll view clips its children whatever the rectangle's own flag says.
bool UiParts::clipsChildren() const { return scroll || (rect && rect->clipChildren); }

}  // namespace qv
