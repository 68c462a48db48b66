// Draw list lookups.
#include "engine/ui/ui_draw_list.h"

namespace qv {

// Searches the batches linearly in their stored order. The pointers returned lead into the item
// vectors, so they do not outlive a change to those.
const UiDrawItem* UiDrawList::findText(std::string_view text) const {
  for (const auto& b : batches)
    for (const auto& i : b.items)
      if (i.kind == UiDrawKind::Text && i.text == text) return &i;
  return nullptr;
}

// Matches the source by address, so an identical copy of the element is not found.
const UiDrawItem* UiDrawList::find(const GameObject& source, UiDrawKind kind) const {
  for (const auto& b : batches)
    for (const auto& i : b.items)
      if (i.source == &source && i.kind == kind) return &i;
  return nullptr;
}

size_t UiDrawList::size() const {
  size_t n = 0;
  for (const auto& b : batches) n += b.items.size();
  return n;
}

}  // namespace qv
