// A set of toggles of which at most one is on (exactly one unless switching off is allowed).
#pragma once
#include <vector>

#include "engine/ui/ui_component.h"
#include "engine/core/game_object.h"

namespace qv {

class UiToggle;

class UiToggleGroup : public UiComponent {
 public:
  UiToggleGroup() : UiComponent(UiKind::ToggleGroup) {}

  bool allowSwitchOff = false;

  std::vector<UiToggle*> toggles() const;
  std::vector<UiToggle*> activeToggles() const;  // the ones that are on
  bool anyOn() const { return !activeToggles().empty(); }

  // --- called by toggles ---
  void add(UiToggle& t);
  void remove(UiToggle& t);
  void turnedOn(UiToggle& t);  // turns every other member off, telling their handlers

  std::unique_ptr<Component> clone() const override;

 protected:
  UiToggleGroup(const UiToggleGroup& o, int tag) : UiComponent(o, tag), allowSwitchOff(o.allowSwitchOff) {}

 private:
  std::vector<Ref<UiToggle>> members_;
};

}  // namespace qv
