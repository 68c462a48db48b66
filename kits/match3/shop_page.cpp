// The shop's purchases and its page.
#include "kits/match3/shop_page.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "kits/match3/counters.h"
#include "kits/match3/localisation.h"
#include "kits/match3/pages.h"

namespace m3 {

namespace {

// Sells booster packs for gems and keeps the shop page's texts in step with the player's counts.
// awake ties the buttons to Buy and Close by object name, and Refresh finds its texts the same
// way, so the names in the scene must match the item ids. While the page is enabled it listens to
// the Items service, whose refresh event runs Refresh. The result of the last purchase stays in
// said_ as a message key until the page is next enabled.
std::string fill(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    std::string mark = "{" + std::to_string(i) + "}";
    // Searching on from behind the inserted value keeps a value that contains its own mark from
    // being replaced for ever. "{0} for {1}" with 5 and 100 becomes "5 for 100".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

// Searches depth first and returns the first match, or null; the root's own name is not tested.
qv::GameObject* below(qv::GameObject& root, std::string_view name) {
  for (qv::Transform* t : root.transform().children()) {
    if (t->gameObject().name() == name) return &t->gameObject();
    if (qv::GameObject* g = below(t->gameObject(), name)) return g;
  }
  return nullptr;
}

// Every text of the named object and below it: a button's caption and its shadow alike.
void setAll(qv::GameObject& o, const std::string& text) {
  if (auto* t = o.get<qv::UiText>()) t->text = text;
  for (qv::Transform* c : o.transform().children()) setAll(c->gameObject(), text);
}
void setText(qv::GameObject& root, std::string_view name, const std::string& text) {
  if (qv::GameObject* o = below(root, name)) setAll(*o, text);
}

}  // namespace

const ShopItem* Shop::item(const std::string& id) const {
  for (const ShopItem& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

const qv::MessageTable& ShopPage::messages() const {
  static const auto table = qv::MessageTable::make<ShopPage>({
      {"Close", &ShopPage::Close},
      {"Refresh", &ShopPage::Refresh},
  });
  return table;
}

// Items without a button in the scene are skipped. Each handler holds its own copy of the id, so
// it does not depend on the list entry staying in place.
void ShopPage::awake() {
  for (const ShopItem& i : engine().service<Shop>().items)
    if (qv::GameObject* b = below(gameObject(), "Buy " + i.id))
      if (auto* button = b->get<qv::UiButton>()) button->onClick.add([this, id = i.id] { Buy(id); });
  if (qv::GameObject* c = below(gameObject(), "Close"))
    if (auto* button = c->get<qv::UiButton>()) button->onClick.add([this] { Close(); });
}

void ShopPage::onEnable() {
  // Pages are switched before the new one is announced: the current page is still the one it came from.
  if (pages && !pages->currentPage().empty() && pages->currentPage() != gameObject().name()) back_ = pages->currentPage();
  said_.clear();
  refreshSubscription_ = engine().service<Items>().onRefresh.add([this] { Refresh(); });
  Refresh();
}

void ShopPage::onDisable() {
  // Pairs with the add in onEnable; without it, each showing would leave one more handler behind.
  engine().service<Items>().onRefresh.remove(refreshSubscription_);
  refreshSubscription_ = 0;
}

Purchase ShopPage::Buy(const std::string& id) {
  Shop& shop = engine().service<Shop>();
  Items& items = engine().service<Items>();
  const ShopItem* item = shop.item(id);
  if (!item) return Purchase::NoSuchItem;
  // Gems equal to the price are enough: 10 gems buy a pack for 10 and leave 0.
  if (items.get(Items::kGems) < item->price) {
    log("match-three: shop refused " + id + ": " + std::to_string(items.get(Items::kGems)) + " gems of " +
        std::to_string(item->price));
    said_ = "store_short";
    Refresh();
    return Purchase::NotEnoughGems;
  }
  // Set before the counts change, so that the refresh they set off already shows this message.
  said_ = "store_bought";
  // One write of each count, then one save and one refresh of every counter.
  if (items.write) items.write(Items::kGems, items.get(Items::kGems) - item->price);
  items.add(id, item->count);
  log("match-three: shop sold " + std::to_string(item->count) + " " + id + " for " + std::to_string(item->price));
  return Purchase::Bought;
}

void ShopPage::Close() {
  // The mark belongs to one visit: the next one starts with no wanted row unless the id is set
  // again.
  engine().service<Shop>().wanted.clear();
  if (pages) pages->ShowPage(back_);
}

void ShopPage::Refresh() {
  const Localisation& loc = engine().service<Localisation>();
  Shop& shop = engine().service<Shop>();
  Items& items = engine().service<Items>();
  for (const ShopItem& i : shop.items) {
    qv::GameObject* row = below(gameObject(), "Row " + i.id);
    if (!row) continue;
    setText(*row, "Name", loc.get(i.nameKey));
    setText(*row, "Description", loc.get(i.descriptionKey));
    setText(*row, "Held", std::to_string(items.get(i.id)));
    // In the localised text {0} stands for the pack's count and {1} for its price.
    setText(*row, "Buy " + i.id, fill(loc.get("store_buy"), {std::to_string(i.count), std::to_string(i.price)}));
    if (qv::GameObject* w = below(*row, "Wanted")) w->setActive(i.id == shop.wanted);
  }
  setText(gameObject(), "Gems", fill(loc.get("store_gems"), {std::to_string(items.get(Items::kGems))}));
  setText(gameObject(), "Message", said_.empty() ? std::string() : loc.get(said_));
  setText(gameObject(), "Close", loc.get("button_close"));
}

}  // namespace m3
