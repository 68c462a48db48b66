// The pre-level booster bag: the boosters the player chose on the level popup for the next level start,
// and the toggle that puts one in or takes it out.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace qv {
class UiButton;
}

namespace m3 {

class Pages;

// An engine service: `engine.service<m3::BoosterBag>()`.
class BoosterBag {
 public:
  bool has(std::string_view id) const;
  void add(const std::string& id);
  void remove(std::string_view id);
  const std::vector<std::string>& ids() const { return ids_; }  // in the order chosen
  void clear();
  qv::UiEvent<> onChanged;

 private:
  std::vector<std::string> ids_;
};

// On a pre-level booster button: a click puts the booster in the bag, or takes it out. With none of the
// item held it opens the shop instead ("Store", with the item asked for), and the bag is left as it was.
class PreLevelToggle : public qv::Behaviour {
 public:
  std::string boosterId;
  qv::UiButton* button = nullptr;  // its own button when not set
  Pages* pages = nullptr;          // set in the scene

  void awake() override;
  void Toggle();
  bool selected() const;
};

}  // namespace m3
