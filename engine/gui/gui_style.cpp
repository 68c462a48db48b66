// Picking the state a style draws in.
#include "engine/gui/gui_style.h"

namespace qv {

const GuiStyleState& GuiStyle::stateFor(const GuiLook& look) const {
  if (look.active && active) return *active;
  if (look.focused && focused) return *focused;
  if (look.hover && hover) return *hover;
  if (look.on && onNormal) return *onNormal;
  return normal;
}

}  // namespace qv
