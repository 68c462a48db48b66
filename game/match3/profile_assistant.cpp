// The profile keeper's start-up, saves, life refills and first pass.
#include "game/match3/profile_assistant.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "kits/match3/counters.h"
#include "game/match3/service_assistant.h"

namespace game {

// Keeps the player's profile in memory and in step with the store. awake connects the kit's item
// counters to the profile, and start reads it and launches the life refill, plus the first-pass
// routine until a level has been won. It is saved when a page shows, a frame after an inventory
// change and after the debug actions, and LevelSession saves it after a win. local_profile is
// empty until start, so the callbacks and routines check for it first.
const qv::MessageTable& ProfileAssistant::messages() const {
  static const auto table = qv::MessageTable::make<ProfileAssistant>({
      {"TryToSaveProfile", &ProfileAssistant::TryToSaveProfile},
      {"SaveUserInventory", &ProfileAssistant::SaveUserInventory},
      {"ClearData", &ProfileAssistant::ClearData},
      {"UnlockAllLevels", &ProfileAssistant::UnlockAllLevels},
  });
  return table;
}

void ProfileAssistant::awake() {
  engine().service<Match3Shared>().profileAssistant = this;
  // The kit's counters, shop and wheel count in this profile.
  auto& items = engine().service<m3::Items>();
  // Before the profile is loaded, reads give 0 and writes are dropped.
  items.read = [this](std::string_view id) { return local_profile ? local_profile->GetItem(std::string(id)) : 0; };
  items.write = [this](std::string_view id, int n) {
    if (local_profile) local_profile->SetItem(std::string(id), n);
  };
  items.saved = [this] { SaveUserInventory(); };
  if (m3::DebugPanel* panel = debugPanel.get()) {
    panel->addAction(ServiceAssistant::kClearData, [this] { ClearData(); });
    panel->addAction(ServiceAssistant::kUnlockAllLevels, [this] { UnlockAllLevels(); });
  }
}

void ProfileAssistant::update() {
  m3::DebugPanel* panel = debugPanel.get();
  if (!panel || !local_profile) return;
  for (const auto& [id, count] : local_profile->inventory) panel->logValue(id, "Items", std::to_string(count));
}

// 3725 seconds give "01:02:05". Time already past shows as zero, and the hours are not wrapped at
// a day.
std::string lifeTimerText(int64_t left) {
  if (left < 0) left = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(left / 3600), static_cast<int>(left / 60 % 60),
                static_cast<int>(left % 60));
  return buf;
}

void ProfileAssistant::onEnable() {
  if (pages) subscription_ = pages->onPageShown.add([this](const std::string& page) { TryToSaveProfile(page); });
}

void ProfileAssistant::onDisable() {
  // A subscription_ of 0 means nothing is subscribed, so disabling twice removes nothing a second
  // time.
  if (pages && subscription_) pages->onPageShown.remove(subscription_);
  subscription_ = 0;
}

void ProfileAssistant::onDestroy() {
  auto& shared = engine().service<Match3Shared>();
  // A keeper registered later has put its own callbacks in place, and those must stay.
  if (shared.profileAssistant == this) {
    shared.profileAssistant = nullptr;
    auto& items = engine().service<m3::Items>();
    // The callbacks capture this object, so leaving them set would let the counters call into a
    // destroyed keeper.
    items.read = nullptr;
    items.write = nullptr;
    items.saved = nullptr;
  }
}

void ProfileAssistant::start() {
  auto& shared = engine().service<Match3Shared>();
  std::string problem;
  local_profile = ProfileStore::read(engine().store(), shared.parameters, shared.clock, &problem);
  if (!problem.empty()) log("perfil: " + problem);
  startRoutine(LifeSystemRoutine());
  // The flag becomes 1 when a level is won, so until then each start of the game runs FirstPass
  // again.
  if (engine().store().getInt(ProfileKeys::kFirstPass, 0) != 1) startRoutine(FirstPass());
}

void ProfileAssistant::save() {
  if (local_profile) ProfileStore::write(engine().store(), *local_profile, engine().service<Match3Shared>().clock);
}

void ProfileAssistant::TryToSaveProfile(const std::string& page) {
  log("salvando datos perfil " + page);
  save();
}

void ProfileAssistant::SaveUserInventory() { startRoutine(SaveUserInventoryRoutine()); }

qv::Routine ProfileAssistant::SaveUserInventoryRoutine() {
  // Waiting a frame lets item changes made later in the same frame go into this save.
  co_await qv::NextFrame{};
  log("salvando inventario ");
  save();
}

qv::Routine ProfileAssistant::FirstPass() {
  // At least one frame passes even with no animation running; after that the routine waits for the
  // pages to come to rest, since it may start a level and change the page.
  do {
    co_await qv::NextFrame{};
  } while (pages && pages->uiAnimationCount() > 0);
  auto& shared = engine().service<Match3Shared>();
  if (!local_profile) co_return;
  OrderedCounts<std::string> items;
  // A malformed pair is only logged; whatever was parsed into items is still applied.
  if (!firstStartInventory.empty() && !ProfileStore::parsePairs(firstStartInventory, items))
    log("perfil: firstStartInventory has a malformed pair");
  for (auto& [id, count] : items) local_profile->SetItem(id, count);
  // This comes after the inventory, so the life limit wins over any life count listed there.
  local_profile->SetItem(UserProfile::kLife, shared.parameters.lifes_limit);
  if (firstStartMenuSkiping && shared.levels.count(1)) {
    shared.currentLevel = 1;
    if (shared.session) shared.session->StartCurrentLevel();
  }
}

qv::Routine ProfileAssistant::LifeSystemRoutine() {
  while (!local_profile) co_await qv::NextFrame{};
  auto& shared = engine().service<Match3Shared>();
  // The setting is in minutes: 30 gives 1800 seconds. It is widened before the multiplication so
  // that a large setting does not overflow an int.
  const int64_t interval = static_cast<int64_t>(shared.parameters.refilling_time) * 60;
  for (;;) {
    UserProfile& p = *local_profile;
    const int limit = shared.parameters.lifes_limit;
    bool added = false;
    // This also catches up on time spent away. With a limit of 5, 2 lives, a 30-minute interval
    // and next_life_time 45 minutes ago, lives fall due 45 and 15 minutes ago; the player has 4,
    // and the next is due in 15 minutes.
    while (p.GetItem(UserProfile::kLife) < limit && p.next_life_time.ticks <= shared.clock.nowLocal().ticks) {
      p.SetItem(UserProfile::kLife, p.GetItem(UserProfile::kLife) + 1);
      p.next_life_time = p.next_life_time.plusSeconds(interval);
      added = true;
    }
    if (added && shared.session) shared.session->refresh();
    // While the lives are full the due time is kept a whole interval ahead, so the wait for a
    // refill starts from about when the first life is spent.
    if (p.GetItem(UserProfile::kLife) >= limit) p.next_life_time = shared.clock.nowLocal().plusSeconds(interval);
    co_await qv::WaitRealSeconds{1.0};
  }
}

// Only the match-three's own keys: the room's coins and everything else of the other games stay.
void ProfileAssistant::ClearData() {
  auto& shared = engine().service<Match3Shared>();
  local_profile = UserProfile{};
  // As a fresh store reads: the first daily reward is due at once.
  local_profile->daily_raward = DateTime::make(1971, 1, 1, shared.parameters.dailyreward_hour, 0, 0, DateKind::Unspecified);
  qv::Store& store = engine().store();
  store.setInt(ProfileKeys::kFirstPass, 0);
  store.setInt(ServiceAssistant::kRated, 0);
  store.setString(ServiceAssistant::kWheelOfferedDay, "");
  // The flags for this run are reset too, as they live in the popup service and not in the store.
  if (ServiceAssistant* popups = shared.serviceAssistant) popups->rate_it_showed = popups->daily_reward_showed = false;
  save();
  log("perfil: datos borrados");
  if (shared.session) shared.session->refresh();
}

void ProfileAssistant::UnlockAllLevels() {
  auto& shared = engine().service<Match3Shared>();
  local_profile = ProfileStore::read(engine().store(), shared.parameters, shared.clock);
  // A button is locked when current_level is below its level, so 9999 opens the levels up to that
  // number.
  local_profile->current_level = 9999;
  save();
  if (shared.session) shared.session->refresh();
}

}  // namespace game
