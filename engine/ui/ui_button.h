// A UI button: click handlers run when a press and release land on it while it is interactable.
#pragma once
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace qv {

class UiButton : public UiSelectable {
 public:
  UiButton() : UiSelectable(UiKind::Button) {}

  // Handlers get the button that was clicked, so one copied from a template row acts on its own row.
  UiEvent<UiButton&> onClick;

  // Runs the handlers, as a tap would; false (and nothing runs) when inactive or not interactable.
  bool click();

  void pointerClick(UiSystem&) override { click(); }
  std::unique_ptr<Component> clone() const override;

 protected:
  UiButton(const UiButton& o, int tag) : UiSelectable(o, tag), onClick(o.onClick) {}
};

}  // namespace qv
