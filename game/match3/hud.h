// The match-three screens' widgets beside the dynamic labels: the language menu.
#pragma once
#include "engine/core/behaviour.h"

namespace qv {
class UiDropdown;
}

namespace game {

// On a dropdown: one option per language of the localisation table, by its name; choosing one switches the
// table and refreshes every item counter, which refreshes every label.
class LanguagesDropdownMenu : public qv::Behaviour {
 public:
  qv::UiDropdown* menu = nullptr;  // its own dropdown when not set

  void awake() override;
  void OnValueChanged(int value);
};

}  // namespace game
