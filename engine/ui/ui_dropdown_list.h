// Where an open dropdown's list of options lies on the screen: below the dropdown, or above it when there
// is no room below.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_layout.h"

namespace qv {

class UiDropdown;

struct UiDropdownList {
  UiDropdown* dropdown = nullptr;
  UiArea list;                // pixels
  std::vector<UiArea> items;  // one per option, first at the top
  float pixelsPerUnit = 1.0f;

  static UiDropdownList at(UiDropdown& d, const UiPlacement& placement, glm::ivec2 screen);
  // The option under a point, or -1.
  int itemAt(glm::vec2 pixel) const;
};

}  // namespace qv
