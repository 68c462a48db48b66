// The kit's shop: packs of boosters bought with the kit's gems, on the page "Store". The player arrives
// from a booster with none left (that item is `wanted` and shows first); "Close" goes back to the page
// before.
#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace qv {
class UiText;
}

namespace m3 {

class Pages;

struct ShopItem {
  std::string id;              // the inventory id it adds to
  std::string nameKey;         // localisation keys of its name and its description
  std::string descriptionKey;
  int count = 1;               // items in one pack
  int price = 0;               // in gems
};

// An engine service: `engine.service<m3::Shop>()`.
class Shop {
 public:
  std::vector<ShopItem> items;
  std::string wanted;  // the id the player came for, "" for none
  const ShopItem* item(const std::string& id) const;
};

enum class Purchase { Bought, NotEnoughGems, NoSuchItem };

// On the "Store" page. The scene gives it one child "Row <id>" per item, holding texts "Name",
// "Description", "Held" and a button "Buy <id>" whose text shows the pack and its price, plus the texts
// "Gems" and "Message" and a button "Close"; the page fills them in the player's language, and marks the
// wanted row (its child "Wanted" shows).
class ShopPage : public qv::Behaviour {
 public:
  Pages* pages = nullptr;  // set in the scene

  const qv::MessageTable& messages() const override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  // Takes the pack's price in gems and adds the pack; refused (nothing changes) when the gems fall short.
  Purchase Buy(const std::string& id);
  void Close();  // back to the page the shop was opened from
  const std::string& backTo() const { return back_; }
  void Refresh();

 private:
  std::string back_ = "LevelList";
  int refreshSubscription_ = 0;
  std::string said_;  // the message key last shown, "" for none
};

}  // namespace m3
