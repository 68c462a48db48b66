// The match-three screens' widgets beside the dynamic labels: the language menu and the booster page's
// icon.
#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace qv {
class UiDropdown;
class UiImage;
}  // namespace qv

namespace game {

// On a dropdown: one option per language of the localisation table, by its name; choosing one switches the
// table and refreshes every item counter, which refreshes every label.
class LanguagesDropdownMenu : public qv::Behaviour {
 public:
  qv::UiDropdown* menu = nullptr;  // its own dropdown when not set

  void awake() override;
  void OnValueChanged(int value);
};

// On the booster page: the picture of the booster picked (`BoosterButton::boosterSelectedId`), taken from
// `icons` by the booster ids in `names`, each time it shows. An id with no picture leaves it as it was.
class SelectedBoosterIcon : public qv::Behaviour {
 public:
  qv::UiImage* image = nullptr;  // its own image when not set
  std::vector<std::string> icons;
  std::vector<std::string> names;  // booster ids, parallel to icons

  void onEnable() override { Refresh(); }
  void Refresh();
};

}  // namespace game
