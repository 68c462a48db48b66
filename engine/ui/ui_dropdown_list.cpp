// Open dropdown geometry.
#include "engine/ui/ui_dropdown_list.h"

#include "engine/ui/ui_dropdown.h"

namespace qv {

// Computes the pixel rectangles of an open dropdown's list and finds the option under a point.
UiDropdownList UiDropdownList::at(UiDropdown& d, const UiPlacement& p, glm::ivec2 screen) {
  UiDropdownList out;
  out.dropdown = &d;
  out.pixelsPerUnit = p.map.scale.y;
  float h = d.itemHeight > 0 ? d.itemHeight * p.map.scale.y : p.screen.height;
  float n = static_cast<float>(d.options().size());
  // Goes above only if the list would cross the bottom edge and fits under the top one. With y 50,
  // height 30 and three 30-pixel rows, below ends at -40, so top becomes 170 and the list spans 80
  // to 170.
  bool above = p.screen.y - n * h < 0 && p.screen.yMax() + n * h <= static_cast<float>(screen.y);
  float top = above ? p.screen.yMax() + n * h : p.screen.y;
  out.list = {p.screen.x, top - n * h, p.screen.width, n * h};
  for (size_t i = 0; i < d.options().size(); ++i)
    out.items.push_back({p.screen.x, top - static_cast<float>(i + 1) * h, p.screen.width, h});
  return out;
}

int UiDropdownList::itemAt(glm::vec2 pixel) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].contains(pixel)) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
