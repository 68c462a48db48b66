// The word table and the label refresh.
#include "game/match3/dina_label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "game/match3/boosters.h"
#include "game/match3/level_session.h"
#include "kits/match3/shop_page.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/slot.h"
#include "game/match3/texts.h"
#include "kits/match3/counters.h"

namespace game {

namespace {

// Fills a text template by replacing each "{key}" placeholder with the result of a function looked
// up by name in one static table. The functions keep no state of their own: they read the shared
// match record, the running play, the profile or the shop when called, so a label is only as fresh
// as its last UpdateLabel. That call comes from enabling, from the item counters' refresh event,
// from the message table, and from update() when the timer is on. Words that need an absent
// session, level or profile fall back to a neutral value such as 0 or an empty text.
Match3Shared& shared(qv::Engine& e) { return e.service<Match3Shared>(); }
const m3::Play* play(qv::Engine& e) {
  LevelSession* s = shared(e).session;
  return s ? s->play() : nullptr;
}
const UserProfile* profile(qv::Engine& e) {
  ProfileAssistant* k = shared(e).profileAssistant;
  return k && k->local_profile ? &*k->local_profile : nullptr;
}
std::string num(long v) { return std::to_string(v); }
// Rounds up, so 00:00 appears only when no time is left: 59.2 s becomes 60 and shows "01:00".
// Negative time is held at 0, and minutes are not folded into hours, so 3600 s shows "60:00".
std::string clockText(float seconds) {
  int s = std::max(0, static_cast<int>(std::ceil(seconds)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}
// The index is not checked here, so callers must pass 0 to 2.
int star(qv::Engine& e, int i) {
  const m3::LevelDesc* L = shared(e).current();
  return L ? L->stars[static_cast<size_t>(i)] : 0;
}

}  // namespace

std::string DinaLabel::localize(qv::Engine& engine, const std::string& key) { return Match3Texts::get(engine, key); }

std::vector<std::string> DinaLabel::RequriedLocalizationKeys() {
  std::vector<std::string> keys;
  // Runs from 0 through Jam, so it covers only kinds numbered up to Jam; a kind placed after it
  // needs a new bound. The prefix must match the one the TargetModeName word builds.
  for (int k = 0; k <= static_cast<int>(m3::TargetKind::Jam); ++k)
    keys.push_back(std::string("targetmodename_") + m3::targetKindName(static_cast<m3::TargetKind>(k)));
  return keys;
}

const std::map<std::string, DinaLabel::Word>& DinaLabel::words() {
  // Built on the first call and shared by all labels. The engine is an argument instead of a
  // capture, so no entry holds a pointer that could go stale.
  static const std::map<std::string, Word> table = {
      {"CurrentLevel", [](qv::Engine& e) { return shared(e).currentLevel ? num(*shared(e).currentLevel) : ""; }},
      {"CurrentScore", [](qv::Engine& e) { return num(play(e) ? play(e)->score() : 0); }},
      {"FirstStarScore", [](qv::Engine& e) { return num(star(e, 0)); }},
      {"SecondStarScore", [](qv::Engine& e) { return num(star(e, 1)); }},
      {"ThirdStarScore", [](qv::Engine& e) { return num(star(e, 2)); }},
      {"BestScore",
       [](qv::Engine& e) {
         const UserProfile* p = profile(e);
         return num(p && shared(e).currentLevel ? p->GetScore(*shared(e).currentLevel) : 0);
       }},
      {"BlockCount", [](qv::Engine& e) { return num(play(e) ? play(e)->blocksLeft() : 0); }},
      {"BlockCountTotal", [](qv::Engine& e) { return num(shared(e).current() ? shared(e).current()->blockSlots() : 0); }},
      {"JellyCount",
       [](qv::Engine& e) {
         long n = 0;
         // Counts slots that still link a jelly, not the layers in them.
         for (auto& [c, s] : shared(e).slots) n += s->jelly != nullptr;
         return num(n);
       }},
      {"JellyCountTotal", [](qv::Engine& e) { return num(shared(e).current() ? shared(e).current()->jellySlots() : 0); }},
      {"JamCount",
       [](qv::Engine& e) {
         long n = 0;
         // The slots supply the coordinates and the board supplies the jam; a slot whose cell the
         // board does not have adds nothing.
         if (const m3::Play* p = play(e))
           for (auto& [c, s] : shared(e).slots)
             if (const m3::Cell* cell = p->board().cell(c)) n += cell->jam;
         return num(n);
       }},
      {"JamCountTotal", [](qv::Engine& e) { return num(static_cast<long>(shared(e).slots.size())); }},
      {"SugarCount", [](qv::Engine& e) { return num(play(e) ? std::max(0, play(e)->sugarLeft()) : 0); }},
      {"SugarCountTotal", [](qv::Engine& e) { return num(shared(e).current() ? shared(e).current()->sugarDrops : 0); }},
      {"CurrentMoves", [](qv::Engine& e) { return num(play(e) ? play(e)->movesLeft() : 0); }},
      {"CurrentTime", [](qv::Engine& e) { return clockText(play(e) ? play(e)->timeLeft() : 0.0f); }},
      {"WaitingStatus",
       [](qv::Engine& e) -> std::string {
         const m3::Play* p = play(e);
         if (!p) return "";
         if (p->state() == m3::PlayState::Won) return localize(e, "status_won");
         if (p->state() == m3::PlayState::Lost) return localize(e, "status_lost");
         return "";
       }},
      {"TargetModeName",
       [](qv::Engine& e) {
         const m3::LevelDesc* L = shared(e).current();
         return localize(e, std::string("targetmodename_") + m3::targetKindName(L ? L->target : m3::TargetKind::None));
       }},
      {"BoosterSelectedName",
       [](qv::Engine& e) {
         const m3::ShopItem* i = e.service<m3::Shop>().item(BoosterButton::boosterSelectedId);
         return i ? localize(e, i->nameKey) : std::string();
       }},
      {"BoosterSelectedPackDescription",
       [](qv::Engine& e) {
         const m3::ShopItem* i = e.service<m3::Shop>().item(BoosterButton::boosterSelectedId);
         return i ? localize(e, i->descriptionKey) : std::string();
       }},
      {"LifesCount", [](qv::Engine& e) { return num(profile(e) ? profile(e)->GetItem(UserProfile::kLife) : 0); }},
      {"SpinCost", [](qv::Engine&) { return std::string("0"); }},
      {"LastReward", [](qv::Engine&) { return std::string(); }},
      {"ColorCollections",
       [](qv::Engine& e) {
         std::string out;
         const m3::Play* p = play(e);
         const m3::LevelDesc* L = shared(e).current();
         if (!p || !L) return out;
         // One number per colour that has a target, in colour order, joined by commas. Targets 10,
         // 0, 5 with 4, 0, -1 left give "4,0": the second colour is skipped and the over-collected
         // third is held at 0.
         auto left = p->colourLeft();
         for (size_t c = 0; c < left.size(); ++c)
           if (L->colourTargets[c] > 0) out += (out.empty() ? "" : ",") + num(std::max(0, left[c]));
         return out;
       }},
      {"NextLifeTimer",
       [](qv::Engine& e) -> std::string {
         const UserProfile* p = profile(e);
         if (!p || p->GetItem(UserProfile::kLife) >= shared(e).parameters.lifes_limit) return localize(e, "full");
         // secondsUntil subtracts raw ticks and ignores the kind, so next_life_time must be in
         // local time like nowLocal().
         int64_t d = shared(e).clock.nowLocal().secondsUntil(p->next_life_time);
         return lifeTimerText(d);
       }},
  };
  return table;
}

const qv::MessageTable& DinaLabel::messages() const {
  static const auto table = qv::MessageTable::make<DinaLabel>({
      {"UpdateLabel", &DinaLabel::UpdateLabel},
  });
  return table;
}

void DinaLabel::awake() {
  // The result is dropped on purpose: the call builds the table now instead of during the first
  // refresh.
  words();
  if (!label) label = gameObject().get<qv::UiText>();
}

void DinaLabel::onEnable() {
  // The callback captures this, so onDisable must remove it by the stored id. The direct call
  // after it catches up on changes made while the label was disabled.
  subscription_ = engine().service<m3::Items>().onRefresh.add([this] { UpdateLabel(); });
  UpdateLabel();
}

void DinaLabel::onDisable() {
  engine().service<m3::Items>().onRefresh.remove(subscription_);
  subscription_ = 0;
}

void DinaLabel::update() {
  // Measured in real time, so a label keeps refreshing while game time is slowed or stopped.
  if (!update_ || time().realtimeSinceStartup - lastTime < delay) return;
  lastTime = static_cast<float>(time().realtimeSinceStartup);
  UpdateLabel();
}

void DinaLabel::UpdateLabel() {
  if (!label) return;
  // Works on a copy of the template, which keeps its placeholders for the next refresh; the
  // visible text changes only after all masks have been filled.
  std::string out = GetText();
  const auto& table = words();
  for (const Mask& m : masks) {
    auto it = table.find(m.value);
    if (it == table.end()) {
      log("DinaLabel: no word named '" + m.value + "'");
      return;  // the label keeps what it showed
    }
    // The search resumes after the inserted value, so a value that contains its own placeholder
    // cannot loop forever. With "{n}/{n}" and "12", the first replacement gives "12/{n}" and the
    // next search starts at position 2. Later masks do scan text inserted by earlier ones, so the
    // order of masks can matter.
    std::string placeholder = "{" + m.key + "}", value = it->second(engine());
    for (size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at + value.size()))
      out.replace(at, placeholder.size(), value);
  }
  label->text = out;
}

}  // namespace game
