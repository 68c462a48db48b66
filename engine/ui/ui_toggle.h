// A UI toggle: on or off, flipped by a click, showing its check-mark graphic only while on. Toggles that
// share a group are exclusive: turning one on turns the others off.
#pragma once
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_link.h"
#include "engine/ui/ui_selectable.h"

namespace qv {

class UiToggleGroup;

class UiToggle : public UiSelectable {
 public:
  UiToggle() : UiSelectable(UiKind::Toggle) {}
  explicit UiToggle(bool on) : UiSelectable(UiKind::Toggle), isOn_(on) {}

  UiEvent<bool> onValueChanged;
  UiLink graphic;  // the check mark; faded out while off

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { apply(on, true); }
  void setIsOnWithoutNotify(bool on) { apply(on, false); }
  // Flips as a tap does. False when inactive, not interactable, or the group keeps its last toggle on.
  bool click();

  UiToggleGroup* group() const;
  void setGroup(UiToggleGroup* group);
  // Shows or hides the check mark for the current value (after changing `graphic`).
  void refreshGraphic();

  void pointerClick(UiSystem&) override { click(); }
  std::unique_ptr<Component> clone() const override;

 protected:
  UiToggle(const UiToggle& o, int tag);
  void onAttached() override;
  void onDetached() override;

 private:
  void apply(bool on, bool notify);

  bool isOn_ = false;
  UiLink group_;
};

}  // namespace qv
