// Item counters and masks.
#include "kits/match3/counters.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_text.h"

namespace m3 {

// Changes item counts through the game's callbacks and keeps the counters and masks on screen in
// step. A change is written, saved and then announced through onRefresh; each listener reads the
// count afresh instead of being handed it. Counters and masks listen only between onEnable and
// onDisable.
void Items::add(std::string_view id, int delta) {
  if (write) write(id, get(id) + delta);
  if (saved) saved();
  RefreshAll();
}

const qv::MessageTable& ItemCounter::messages() const {
  static const auto table = qv::MessageTable::make<ItemCounter>({{"Refresh", &ItemCounter::Refresh}});
  return table;
}

void ItemCounter::awake() {
  if (!label) label = gameObject().get<qv::UiText>();
}

void ItemCounter::onEnable() {
  subscription_ = engine().service<Items>().onRefresh.add([this] { Refresh(); });
  // Changes made while it was disabled were missed, so it catches up at once.
  Refresh();
}

void ItemCounter::onDisable() {
  engine().service<Items>().onRefresh.remove(subscription_);
  subscription_ = 0;
}

void ItemCounter::Refresh() {
  if (!label) return;
  std::string out = format, count = std::to_string(engine().service<Items>().get(itemId));
  // Replaces each "{0}", resuming after the inserted digits: "{0}/{0}" with 3 becomes "3/3".
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + count.size()))
    out.replace(at, 3, count);
  label->text = out;
}

void ItemMask::onEnable() {
  subscription_ = engine().service<Items>().onRefresh.add([this] { Refresh(); });
  Refresh();
}

void ItemMask::onDisable() {
  engine().service<Items>().onRefresh.remove(subscription_);
  subscription_ = 0;
}

void ItemMask::Refresh() {
  // whenNone flips the test: a count of 2 shows the children without it, a count of 0 shows them
  // with it.
  bool show = (engine().service<Items>().get(itemId) > 0) != whenNone;
  // Only the children are switched, so the mask itself stays enabled and keeps listening.
  for (qv::Transform* child : gameObject().transform().children()) child->gameObject().setActive(show);
}

}  // namespace m3
