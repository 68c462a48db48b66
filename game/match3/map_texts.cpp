// The map's texts.
#include "game/match3/map_texts.h"

#include <map>

namespace game {

namespace {

// Holds the map's texts in one table and builds reward captions from it. mapText looks up a key,
// and rewardCaption splits "id:count" items and names them through the table's "item_" keys. The
// table is built on first use and never changes; its views point at string literals, so they stay
// valid for the whole run.
const std::map<std::string_view, std::string_view>& texts() {
  static const std::map<std::string_view, std::string_view> table = {
      {"map_title", "Sweet Garden"},
      {"map_back", "Back"},
      {"map_lives", "Lives {l}   next life {t}"},
      {"wheel_title", "Daily spin!"},
      {"wheel_hint", "One free spin a day: spin the wheel for a gift."},
      {"wheel_won", "You won"},
      {"wheel_spin", "Spin"},
      {"wheel_close", "Close"},
      {"rate_title", "Enjoying Sweet Garden?"},
      {"rate_text", "Would you rate the game? It takes a moment."},
      {"rate_yes", "Rate it"},
      {"rate_later", "Later"},
      {"rate_no", "No, thanks"},
      {"newversion_text", "A new version is ready."},
      {"newversion_download", "Download"},
      {"debug_open", "Debug"},
      {"debug_title", "Developer"},
      {"debug_clear", "Clear Data"},
      {"debug_unlock", "Unlock all levels"},
      {"debug_close", "Close"},
      {"item_life", "Life"},
      {"item_spoon", "Spoon"},
      {"item_finger", "Finger"},
      {"item_bombs", "Bombs"},
      {"item_ladybird", "Ladybird"},
  };
  return table;
}

}  // namespace

// Placeholders such as {l} and {t} are returned unfilled.
std::string mapText(std::string_view key) {
  auto it = texts().find(key);
  return std::string(it == texts().end() ? key : it->second);
}

std::string rewardCaption(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    size_t colon = item.find(':');
    // An item without a colon has no count to show and is left out.
    if (colon == std::string::npos) continue;
    std::string id = item.substr(0, colon), key = "item_" + id;
    // "life:1" gives the key "item_life" and the caption "+1 Life". The table is checked first
    // because mapText would return a missing key with its "item_" prefix; this way the bare id
    // shows.
    std::string name = texts().count(key) ? mapText(key) : id;
    out += (out.empty() ? "" : ", ") + ("+" + item.substr(colon + 1) + " " + name);
  }
  return out;
}

}  // namespace game
