// UI buttons.
#include "engine/ui/ui_button.h"

namespace qv {

// Runs a button's handlers if it is usable, and clones buttons with their handlers.
bool UiButton::click() {
  if (!usable()) return false;
  onClick.invoke(*this);
  return true;
}

std::unique_ptr<Component> UiButton::clone() const { return std::unique_ptr<UiButton>(new UiButton(*this, 0)); }

}  // namespace qv
