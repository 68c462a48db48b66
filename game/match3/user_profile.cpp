// The profile record and its store routine.
#include "game/match3/user_profile.h"

#include <charconv>

#include "engine/store/store.h"

namespace game {

namespace {

// Converts the profile between its record and the flat values of the key store. Counts are packed
// into one string as "key:count;...", and dates become whole numbers through the same clock in
// both directions. Reading tolerates damage: a bad value is noted for the caller and the rest of
// the profile still loads. Writing stamps the save time into the record first, then sets each key
// and saves the store once.
bool toInt(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool toInt64(std::string_view s, int64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

template <class K, class Parse>
bool parseAll(const std::string& text, OrderedCounts<K>& out, Parse key) {
  // No text means no entries, which is valid and not malformed.
  if (text.empty()) return true;
  size_t start = 0;
  bool ok = true;
  for (;;) {
    size_t end = text.find(';', start);
    std::string_view piece(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
    size_t colon = piece.find(':');
    K k{};
    int count = 0;
    // A bad piece is skipped and the rest kept: with number keys "3:1200;x:5;4:900" stores levels
    // 3 and 4 and returns false. A trailing ";" leaves an empty last piece, which also counts as
    // bad.
    if (colon != std::string_view::npos && key(piece.substr(0, colon), k) && toInt(piece.substr(colon + 1), count))
      out.set(k, count);
    else
      ok = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ok;
}

}  // namespace

void UserProfile::SetScore(int level, int value) {
  // Keeps the best result, so 700 on a level that holds 900 changes nothing.
  int stored = score.get(level);
  score.set(level, value > stored ? value : stored);
}

// Looks only at the level and at items with a positive count; stored scores do not make a profile
// count as filled.
bool UserProfile::IsEmpty() const {
  if (current_level > 1) return false;
  for (auto& [id, n] : inventory)
    if (n > 0) return false;
  return true;
}

std::string UserProfile::ToString() const {
  return "Name: " + name + ", " + "Facebook ID: " + facebookID + ", " + "Current level: " +
         std::to_string(current_level) + ", " + "Score count: " + std::to_string(score.size()) + ", " +
         "Last save: " + lastSave.text() + ", " + "Next life time: " + next_life_time.shortDate() + ", " +
         "Daily reward: " + daily_raward.shortDate();
}

std::string ProfileStore::pairs(const OrderedCounts<std::string>& m) {
  std::string s;
  // The separator goes before each pair but the first, since parseAll would report a trailing one
  // as malformed.
  for (auto& [k, v] : m) s += (s.empty() ? "" : ";") + k + ":" + std::to_string(v);
  return s;
}

std::string ProfileStore::pairs(const OrderedCounts<int>& m) {
  std::string s;
  for (auto& [k, v] : m) s += (s.empty() ? "" : ";") + std::to_string(k) + ":" + std::to_string(v);
  return s;
}

bool ProfileStore::parsePairs(const std::string& text, OrderedCounts<std::string>& out) {
  return parseAll(text, out, [](std::string_view k, std::string& key) {
    key = std::string(k);
    return true;
  });
}

bool ProfileStore::parsePairs(const std::string& text, OrderedCounts<int>& out) {
  return parseAll(text, out, [](std::string_view k, int& key) { return toInt(k, key); });
}

UserProfile ProfileStore::read(const qv::Store& store, const ProjectParameters& params, const WallClock& clock,
                               std::string* problem) {
  UserProfile p;
  auto note = [&](const std::string& what) {
    // Problems are joined with "; " after what the caller's string already holds; a null pointer
    // drops them.
    if (problem) *problem += (problem->empty() ? "" : "; ") + what;
  };
  p.name = store.getString(ProfileKeys::kName, "");
  p.current_level = store.getInt(ProfileKeys::kCurrentLevel, 0);
  // A store without a level reads as 0, while levels count from 1.
  if (p.current_level == 0) p.current_level = 1;
  // Returns false for both a missing and an unreadable date and leaves the field as it was, so the
  // caller can supply its own default.
  auto date = [&](const char* key, DateTime& out) {
    std::string text = store.getString(key, "");
    if (text.empty()) return false;
    int64_t v = 0;
    if (!toInt64(text, v)) {
      note(std::string(key) + " is not a number");
      return false;
    }
    out = unpackDate(v, clock);
    return true;
  };
  date(ProfileKeys::kLastSave, p.lastSave);
  date(ProfileKeys::kNextLifeTime, p.next_life_time);
  // A date far in the past makes the daily reward due at once for a profile that has none stored.
  if (!date(ProfileKeys::kDailyReward, p.daily_raward))
    p.daily_raward = DateTime::make(1971, 1, 1, params.dailyreward_hour, 0, 0, DateKind::Unspecified);
  p.facebookID = store.getString(ProfileKeys::kFacebookId, "");
  if (!parsePairs(store.getString(ProfileKeys::kInventory, ""), p.inventory))
    note("Profile_inventory has a malformed pair");
  if (!parsePairs(store.getString(ProfileKeys::kScore, ""), p.score)) note("Profile_score has a malformed pair");
  return p;
}

void ProfileStore::write(qv::Store& store, UserProfile& p, const WallClock& clock) {
  store.setString(ProfileKeys::kName, p.name);
  store.setInt(ProfileKeys::kCurrentLevel, p.current_level);
  // Changes the caller's record as well, so the profile in memory carries the same save time as
  // the store.
  p.lastSave = clock.nowUtc();
  store.setString(ProfileKeys::kLastSave, std::to_string(packDate(p.lastSave, clock)));
  store.setString(ProfileKeys::kNextLifeTime, std::to_string(packDate(p.next_life_time, clock)));
  store.setString(ProfileKeys::kDailyReward, std::to_string(packDate(p.daily_raward, clock)));
  store.setString(ProfileKeys::kFacebookId, p.facebookID);
  store.setString(ProfileKeys::kInventory, pairs(p.inventory));
  store.setString(ProfileKeys::kScore, pairs(p.score));
  // Comes last, after every key is set, so that one save covers the whole profile.
  store.save();
}

}  // namespace game
