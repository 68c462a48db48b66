// A UI dropdown: shows the chosen option as its caption; a click opens the list of options over everything
// else, and a click on an option chooses it. A click anywhere else closes the list.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace qv {

struct UiDropdownOption {
  std::string text;
  std::string image;  // texture name; empty: none
};

class UiDropdown : public UiSelectable {
 public:
  UiDropdown() : UiSelectable(UiKind::Dropdown) {}

  UiEvent<int> onValueChanged;

  // How it is drawn; sizes in canvas units.
  int fontSize = 14;
  glm::vec4 textColour{0.12f, 0.12f, 0.14f, 1.0f};
  glm::vec4 listColour{0.97f, 0.97f, 0.99f, 1.0f};
  glm::vec4 selectedColour{0.80f, 0.86f, 1.0f, 1.0f};
  float itemHeight = 0.0f;  // 0: the dropdown's own height
  float padding = 8.0f;

  const std::vector<UiDropdownOption>& options() const { return options_; }
  void addOptions(const std::vector<std::string>& texts);
  void addOption(UiDropdownOption option) { options_.push_back(std::move(option)); }
  void clearOptions();
  // The chosen option's index; -1 while there are no options.
  int value() const;
  void setValue(int index);  // clamped to the options; tells onValueChanged when it changed
  void setValueWithoutNotify(int index);
  std::string captionText() const;

  bool expanded() const { return expanded_; }
  void show();
  void hide() { expanded_ = false; }

  void pointerClick(UiSystem&) override;
  std::unique_ptr<Component> clone() const override;

 protected:
  UiDropdown(const UiDropdown& o, int tag);
  void onActiveChanged(bool activeNow) override;

 private:
  std::vector<UiDropdownOption> options_;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace qv
