// Item counters: the kit's view of the player's counted items (lives, boosters, its gems and spin tokens),
// which the game keeps in its profile. A counter shows one item's count, a mask shows or hides its
// children by whether the player holds any; "refresh all item counters" redraws every one of them and
// every label that listens to the same event (a language switch, a purchase, a spent booster).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace qv {
class UiText;
}

namespace m3 {

// An engine service: `engine.service<m3::Items>()`.
class Items {
 public:
  // The kit's own ids in the same inventory.
  static constexpr const char* kGems = "gems";         // the shop's currency
  static constexpr const char* kSpinTokens = "spins";  // the wheel's extra spins

  // Set by the game: read and write a count in its profile, and save the profile after the kit changed it.
  std::function<int(std::string_view)> read;
  std::function<void(std::string_view, int)> write;
  std::function<void()> saved;

  int get(std::string_view id) const { return read ? read(id) : 0; }
  // Changes a count on the kit's side (a purchase, a reward): written, saved, and every counter refreshed.
  void add(std::string_view id, int delta);

  qv::UiEvent<> onRefresh;
  void RefreshAll() const { onRefresh.invoke(); }
};

class ItemCounter : public qv::Behaviour {
 public:
  std::string itemId;
  std::string format = "{0}";   // "{0}" becomes the count
  qv::UiText* label = nullptr;  // its own text element when not set

  const qv::MessageTable& messages() const override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void Refresh();

 private:
  int subscription_ = 0;
};

// Shows its children while the player holds at least one of the item (or, with `whenNone`, while none).
class ItemMask : public qv::Behaviour {
 public:
  std::string itemId;
  bool whenNone = false;

  void onEnable() override;
  void onDisable() override;
  void Refresh();

 private:
  int subscription_ = 0;
};

}  // namespace m3
