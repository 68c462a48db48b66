// UI dropdowns.
#include "engine/ui/ui_dropdown.h"

#include <algorithm>

namespace qv {

// Keeps a dropdown's options, chosen index and open state. Changes of the index are clamped to the
// options, and value() clamps again on reading. The copy leaves out the open state, so a clone
// starts closed.
UiDropdown::UiDropdown(const UiDropdown& o, int tag)
    : UiSelectable(o, tag),
      onValueChanged(o.onValueChanged),
      fontSize(o.fontSize),
      textColour(o.textColour),
      listColour(o.listColour),
      selectedColour(o.selectedColour),
      itemHeight(o.itemHeight),
      padding(o.padding),
      options_(o.options_),
      value_(o.value_) {}

std::unique_ptr<Component> UiDropdown::clone() const {
  return std::unique_ptr<UiDropdown>(new UiDropdown(*this, 0));
}

void UiDropdown::addOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, ""});
}

void UiDropdown::clearOptions() {
  options_.clear();
  // Back to the first option without telling onValueChanged.
  value_ = 0;
  expanded_ = false;
}

int UiDropdown::value() const {
  if (options_.empty()) return -1;
  return std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
}

void UiDropdown::setValue(int index) {
  int before = value();
  setValueWithoutNotify(index);
  // Compares clamped values: with three options and 2 chosen, setValue(7) stores 2 again and tells
  // nobody. With no options both sides are -1.
  if (value() != before) onValueChanged.invoke(value());
}

void UiDropdown::setValueWithoutNotify(int index) {
  value_ = options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

std::string UiDropdown::captionText() const {
  int v = value();
  return v < 0 ? std::string() : options_[static_cast<size_t>(v)].text;
}

void UiDropdown::show() {
  if (usable() && !options_.empty()) expanded_ = true;
}

void UiDropdown::pointerClick(UiSystem&) {
  if (expanded_)
    hide();
  else
    show();
}

void UiDropdown::onActiveChanged(bool activeNow) {
  UiSelectable::onActiveChanged(activeNow);
  // Without this the list would still be open when the object becomes active again.
  if (!activeNow) hide();
}

}  // namespace qv
