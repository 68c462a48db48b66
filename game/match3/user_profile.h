// The match-three player profile (`UserProfile`), its eight stored keys and the routine that reads and
// writes them, and the scene's tuning record (`ProjectParameters`).
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/match3/date_time.h"

namespace qv {
class Store;
}

namespace game {

// A map that enumerates in the order its keys were added, as the stored pair lists are written.
template <class K>
class OrderedCounts {
 public:
  int get(const K& key) const {
    for (auto& [k, v] : items_)
      if (k == key) return v;
    return 0;
  }
  bool has(const K& key) const {
    for (auto& [k, v] : items_)
      if (k == key) return true;
    return false;
  }
  void set(const K& key, int value) {
    for (auto& [k, v] : items_)
      if (k == key) {
        v = value;
        return;
      }
    items_.emplace_back(key, value);
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void clear() { items_.clear(); }

 private:
  std::vector<std::pair<K, int>> items_;
};

// A sector of the daily spin wheel: what it grants ("id:count" each), its picture, its chance by weight.
struct SpinWheelReward {
  std::string icon;
  std::vector<std::string> items;
  float probability = 1;
};

// A praise shown after a swap that set off three or more matches: `text` is a localisation key.
struct ComboFeedbackEntry {
  std::string text;
  std::string audioClipName;
};

struct ProjectParameters {
  bool square_combination = true;
  float chip_acceleration = 20;
  float chip_max_velocity = 17;
  float swap_duration = 0.2f;
  int refilling_time = 30;   // minutes per life
  int dailyreward_hour = 10;
  int lifes_limit = 5;
  float slot_offset = 0.7f;
  float music_volume_max = 0.4f;
  std::string ios_AppID;
  std::vector<SpinWheelReward> spinWheelRewards;
  std::vector<ComboFeedbackEntry> feedbacks;
};

class UserProfile {
 public:
  static constexpr const char* kLife = "life";

  DateTime lastSave;
  std::string name;
  int current_level = 1;
  DateTime next_life_time;
  DateTime daily_raward;
  OrderedCounts<std::string> inventory;
  OrderedCounts<int> score;
  std::string facebookID;

  int GetItem(const std::string& id) const { return inventory.get(id); }
  void SetItem(const std::string& id, int count) { inventory.set(id, count); }
  int GetScore(int level) const { return score.get(level); }
  void SetScore(int level, int value);  // keeps the larger
  bool IsEmpty() const;
  std::string ToString() const;
};

// The stored form: eight keys "Profile_..." in the key-value store.
namespace ProfileKeys {
inline constexpr const char* kName = "Profile_name";
inline constexpr const char* kCurrentLevel = "Profile_current_level";
inline constexpr const char* kLastSave = "Profile_last_save";
inline constexpr const char* kNextLifeTime = "Profile_next_life_time";
inline constexpr const char* kDailyReward = "Profile_daily_raward";
inline constexpr const char* kFacebookId = "Profile_facebookID";
inline constexpr const char* kInventory = "Profile_inventory";
inline constexpr const char* kScore = "Profile_score";
inline constexpr const char* kFirstPass = "FirstPass";  // 1 once a level has been won
}  // namespace ProfileKeys

class ProfileStore {
 public:
  // Reads the profile. A pair list or date that does not parse is left out (the rest is read) and named in
  // `problem`, so a damaged key never stops the game.
  static UserProfile read(const qv::Store& store, const ProjectParameters& params, const WallClock& clock,
                          std::string* problem = nullptr);
  // Writes every key (setting lastSave to now, UTC) and flushes the store.
  static void write(qv::Store& store, UserProfile& profile, const WallClock& clock);

  static std::string pairs(const OrderedCounts<std::string>& m);
  static std::string pairs(const OrderedCounts<int>& m);
  // "id:count;id:count" into a map; false (and the map as far as it parsed) on a malformed piece.
  static bool parsePairs(const std::string& text, OrderedCounts<std::string>& out);
  static bool parsePairs(const std::string& text, OrderedCounts<int>& out);
};

}  // namespace game
