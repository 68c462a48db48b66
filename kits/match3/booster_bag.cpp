// The bag and its toggles.
#include "kits/match3/booster_bag.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "kits/match3/counters.h"
#include "kits/match3/pages.h"
#include "kits/match3/shop_page.h"

namespace m3 {

// Keeps the chosen booster ids in one shared bag and lets a button toggle an id in or out. The
// toggle holds no state of its own: selected() and Toggle() both ask the bag, so several views of
// one booster agree. onChanged fires after the list has changed, and not at all when a call
// changes nothing.
bool BoosterBag::has(std::string_view id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

void BoosterBag::add(const std::string& id) {
  if (has(id)) return;
  ids_.push_back(id);
  onChanged.invoke();
}

void BoosterBag::remove(std::string_view id) {
  auto it = std::find(ids_.begin(), ids_.end(), id);
  if (it == ids_.end()) return;
  ids_.erase(it);
  onChanged.invoke();
}

void BoosterBag::clear() {
  if (ids_.empty()) return;
  ids_.clear();
  onChanged.invoke();
}

void PreLevelToggle::awake() {
  if (!button) button = gameObject().get<qv::UiButton>();
  if (button) button->onClick.add([this] { Toggle(); });
}

bool PreLevelToggle::selected() const { return engine().service<BoosterBag>().has(boosterId); }

// Being in the bag is tested before the count, so a booster whose count has dropped to zero can
// still be taken out. Nothing is spent here.
void PreLevelToggle::Toggle() {
  BoosterBag& bag = engine().service<BoosterBag>();
  if (bag.has(boosterId)) {
    bag.remove(boosterId);
  } else if (engine().service<Items>().get(boosterId) > 0) {
    bag.add(boosterId);
  } else {
    // Set before the page is shown, so the request is already in place when the store opens.
    engine().service<Shop>().wanted = boosterId;
    if (pages) pages->ShowPage("Store");
  }
}

}  // namespace m3
