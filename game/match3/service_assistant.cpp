// The level map's popups.
#include "game/match3/service_assistant.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/platform.h"
#include "engine/ui/ui_text.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/texts.h"
#include "kits/match3/counters.h"

namespace game {

// Offers the daily wheel or the rating request once the level map has settled, and pays the
// wheel's gift into the profile. A shown page starts a routine that waits for the map's
// animations, then picks at most one popup; the pages' buttons lead back to the map. When the
// wheel lands, its sector number selects a reward from the shared parameters, which is granted,
// and the next due time is set before the profile is saved. The profile belongs to the profile
// assistant and is reached through the shared service, so code that needs it first checks that
// both are there.
const qv::MessageTable& ServiceAssistant::messages() const {
  static const auto table = qv::MessageTable::make<ServiceAssistant>({
      {"LevelMapPopup", &ServiceAssistant::LevelMapPopup},
      {"RateIt", &ServiceAssistant::RateIt},
      {"Later", &ServiceAssistant::Later},
      {"NoThanks", &ServiceAssistant::NoThanks},
      {"DownloadUpdate", &ServiceAssistant::DownloadUpdate},
      {"Quit", &ServiceAssistant::Quit},
      {"Spin", &ServiceAssistant::Spin},
      {"CloseWheel", &ServiceAssistant::CloseWheel},
  });
  return table;
}

void ServiceAssistant::awake() {
  engine().service<Match3Shared>().serviceAssistant = this;
  // Only an answer that went through rated() is stored as 1; "later" leaves the store alone, so
  // the request can return in another run.
  rate_it_showed = engine().store().getInt(kRated, 0) == 1;
}

void ServiceAssistant::onEnable() {
  if (pages) subscription_ = pages->onPageShown.add([this](const std::string& page) { LevelMapPopup(page); });
  if (wheel) wheelSubscription_ = wheel->onLanded.add([this](int sector) { landed(sector); });
  refreshSubscription_ = engine().service<m3::Items>().onRefresh.add([this] { captionSectors(); });
  captionSectors();
}

void ServiceAssistant::captionSectors() {
  const auto& rewards = engine().service<Match3Shared>().parameters.spinWheelRewards;
  // Stops at the shorter of the two lists, so spare captions keep their text and spare rewards go
  // uncaptioned.
  for (size_t i = 0; i < sectorCaptions.size() && i < rewards.size(); ++i)
    if (sectorCaptions[i]) sectorCaptions[i]->text = rewardCaption(engine(), rewards[i].items);
}

void ServiceAssistant::onDisable() {
  if (pages && subscription_) pages->onPageShown.remove(subscription_);
  if (wheel && wheelSubscription_) wheel->onLanded.remove(wheelSubscription_);
  if (refreshSubscription_) engine().service<m3::Items>().onRefresh.remove(refreshSubscription_);
  // Zero stands for "not subscribed", so a second disable removes nothing.
  subscription_ = wheelSubscription_ = refreshSubscription_ = 0;
}

void ServiceAssistant::onDestroy() {
  auto& shared = engine().service<Match3Shared>();
  // Clears the shared pointer only while it is still this object's, since another assistant may
  // have registered itself in the meantime.
  if (shared.serviceAssistant == this) shared.serviceAssistant = nullptr;
}

void ServiceAssistant::update() {
  if (!pages || !engine().input().backPressed()) return;
  const std::string& page = pages->currentPage();
  if (page == "SpinWheel" || page == "RateIt") startRoutine(BackRoutine(page));
}

// A frame later, so that the map shown is not taken for the state the same key press leaves from.
qv::Routine ServiceAssistant::BackRoutine(std::string page) {
  co_await qv::NextFrame{};
  // The page may have changed during the frame waited, and then the key press no longer concerns
  // this popup.
  if (!pages || pages->currentPage() != page) co_return;
  if (page == "SpinWheel") CloseWheel();
  else Later();
}

void ServiceAssistant::LevelMapPopup(const std::string& page) { startRoutine(LevelMapPopupRoutine(page)); }

qv::Routine ServiceAssistant::LevelMapPopupRoutine(std::string page) {
  if (page != "LevelList" || !pages) co_return;
  // Waits one frame before the first look at the animation count, then for as long as animations
  // run. The pages are tested again after every wait because they can go away while the routine
  // sleeps.
  do {
    co_await qv::NextFrame{};
  } while (pages && pages->uiAnimationCount() > 0);
  if (!pages || pages->currentPage() != page) co_return;
  co_await qv::NextFrame{};
  if (!pages || pages->currentPage() != page) co_return;  // a tap in the extra frame took the player elsewhere
  auto& shared = engine().service<Match3Shared>();
  ProfileAssistant* keeper = shared.profileAssistant;
  if (!keeper || !keeper->local_profile) co_return;
  UserProfile& profile = *keeper->local_profile;
  DateTime now = shared.clock.nowLocal();
  std::string today = now.shortDate();
  bool offeredToday = engine().store().getString(kWheelOfferedDay) == today;
  // The wheel needs all three: not shown by this object yet, not offered on this local day, and a
  // due time already past. The day is stored before the page opens, so closing the wheel without
  // spinning still uses up that day's offer.
  if (!daily_reward_showed && !offeredToday && profile.daily_raward.ticks < now.ticks) {
    daily_reward_showed = true;
    engine().store().setString(kWheelOfferedDay, today);
    if (wheel) wheel->Reset();
    // landed() hides the button after a gift, so it has to be brought back for each new showing.
    if (qv::GameObject* b = spinButton.get()) b->setActive(true);
    if (qv::UiText* t = wheelResult.get()) t->text = Match3Texts::get(engine(), "wheel_hint");
    pages->ShowPage("SpinWheel");
    co_return;
  }
  // Reached only when the wheel was not offered, so the two popups never compete. From level 10
  // on, about three in ten visits to the map bring the request.
  if (!rate_it_showed && profile.current_level >= 10 && random().value() <= 0.3f) pages->ShowPage("RateIt");
}

void ServiceAssistant::rated() {
  rate_it_showed = true;
  engine().store().setInt(kRated, 1);
  engine().store().save();
}

void ServiceAssistant::RateIt() {
  // An empty link opens nothing, yet the answer is still recorded.
  if (std::string link = GetAppLink(true); !link.empty()) engine().platform().openUrl(link);
  rated();
  if (pages) pages->ShowPage("LevelList");
}

void ServiceAssistant::Later() {
  rate_it_showed = true;  // for this run only
  if (pages) pages->ShowPage("LevelList");
}

void ServiceAssistant::NoThanks() {
  rated();
  if (pages) pages->ShowPage("LevelList");
}

void ServiceAssistant::DownloadUpdate() {
  if (std::string link = GetAppLink(true); !link.empty()) engine().platform().openUrl(link);
  if (pages) pages->SetPanelVisible("NewVersion", false);
}

void ServiceAssistant::Quit() { engine().quit(); }

std::string ServiceAssistant::GetAppLink(AppPlatform platform, bool native, const std::string& appId) {
  // A link needs the iPhone platform, the native flag and an app id; any other combination gives
  // an empty string, which callers take as "nothing to open".
  if (platform != AppPlatform::IPhone || !native || appId.empty()) return "";
  return kAppStorePrefix + appId;
}

std::string ServiceAssistant::GetAppLink(bool native) const {
  // The game runs on desktops: no platform of ours has an app store page.
  return GetAppLink(AppPlatform::Other, native, engine().service<Match3Shared>().parameters.ios_AppID);
}

DateTime ServiceAssistant::nextDailyReward(const DateTime& now, int hour) {
  int y, mo, d, h, mi, s;
  now.parts(y, mo, d, h, mi, s);
  // The hour is clamped to 0..23, so a setting of 30 counts as 23.
  DateTime due = DateTime::make(y, mo, d, std::clamp(hour, 0, 23), 0, 0, now.kind);
  // A due time equal to now also moves on a day. With hour 10, 09:30 gives today at 10:00, while
  // 10:00 sharp gives tomorrow at 10:00.
  if (due.ticks <= now.ticks) due = due.plusSeconds(86400);
  return due;
}

bool ServiceAssistant::grant(UserProfile& profile, const std::vector<std::string>& items) {
  bool all = true;
  for (const std::string& item : items) {
    size_t colon = item.find(':');
    int count = 0;
    const char* first = item.data() + (colon == std::string::npos ? 0 : colon + 1);
    const char* last = item.data() + item.size();
    auto [end, ec] = std::from_chars(first, last, count);
    // The number must fill everything after the colon. "bomb:2" passes; "bomb", ":2", "bomb:" and
    // "bomb:2x" are skipped, while the grants around them are still applied.
    if (colon == std::string::npos || colon == 0 || ec != std::errc{} || end != last) {
      all = false;
      continue;
    }
    std::string id = item.substr(0, colon);
    profile.SetItem(id, profile.GetItem(id) + count);
  }
  return all;
}

std::string ServiceAssistant::rewardCaption(qv::Engine& engine, const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    std::string id = item.substr(0, colon), key = "item_" + id;
    // An item without an "item_" text shows its bare id, so "bomb:2" would read "bomb +2".
    std::string name = Match3Texts::table(engine).has(key) ? Match3Texts::get(engine, key) : id;
    out += (out.empty() ? "" : ", ") + (name + " +" + item.substr(colon + 1));
  }
  return out;
}

void ServiceAssistant::Spin() {
  if (wheel) wheel->Spin();
}

void ServiceAssistant::CloseWheel() {
  if (wheel && wheel->spinning()) return;  // the light is still running: the gift comes first
  if (pages) pages->ShowPage("LevelList");
}

void ServiceAssistant::landed(int sector) {
  auto& shared = engine().service<Match3Shared>();
  const auto& rewards = shared.parameters.spinWheelRewards;
  ProfileAssistant* keeper = shared.profileAssistant;
  // A sector without a reward, or a profile not loaded yet, ends here with nothing granted and the
  // due time unchanged.
  if (sector < 0 || sector >= static_cast<int>(rewards.size()) || !keeper || !keeper->local_profile) return;
  UserProfile& profile = *keeper->local_profile;
  if (!grant(profile, rewards[static_cast<size_t>(sector)].items)) log("rueda: a reward has a malformed grant");
  // Moves the due time past now, which keeps the map routine from offering the wheel again before
  // then.
  profile.daily_raward = nextDailyReward(shared.clock.nowLocal(), shared.parameters.dailyreward_hour);
  std::string won = rewardCaption(engine(), rewards[static_cast<size_t>(sector)].items);
  log("rueda: " + won);
  if (qv::UiText* t = wheelResult.get()) {
    std::string line = Match3Texts::get(engine(), "wheel_won");
    if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, won);
    t->text = line;
  }
  if (qv::GameObject* b = spinButton.get()) b->setActive(false);
  // Comes after both the gift and the new due time are in the profile, so that neither is left out
  // of the save.
  keeper->SaveUserInventory();
  if (shared.session) shared.session->refresh();
}

}  // namespace game
