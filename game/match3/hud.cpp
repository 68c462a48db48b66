// The score widgets, the combo praise, the target description, the language menu and the small widgets.
#include "game/match3/hud.h"

#include "engine/core/engine.h"
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "kits/match3/board_view.h"
#include "engine/ui/ui_image.h"
#include "game/match3/boosters.h"
#include "game/match3/dina_label.h"
#include "game/match3/texts.h"
#include "kits/match3/play.h"
#include "kits/match3/counters.h"

namespace game {

namespace {

// Drives the small widgets of the match screens, which poll the running play each frame or react
// to events. They reach it through the shared record, its session and the session's board, and any
// of these may be absent between levels, so the helpers return null or 0 and callers check. Data
// mostly flows from the play to the screen, but the score bar also writes back the stars awarded,
// and the language menu switches the text table and then refreshes the item counters, which makes
// labels and descriptions read their texts again.
Match3Shared& sharedOf(qv::Engine& e) { return e.service<Match3Shared>(); }
m3::BoardView* boardOf(qv::Engine& e) {
  LevelSession* s = sharedOf(e).session;
  return s ? s->board.get() : nullptr;
}
m3::Play* playOf(qv::Engine& e) {
  m3::BoardView* b = boardOf(e);
  return b ? b->play() : nullptr;
}
// Gives 0 for an index outside 0 to 2 or when no level is current; ScoreBar takes a third score of
// 0 as nothing to fill.
int starScore(qv::Engine& e, int i) {
  const m3::LevelDesc* L = sharedOf(e).current();
  return L && i >= 0 && i < 3 ? L->stars[static_cast<size_t>(i)] : 0;
}
// Moves by at most step and never passes the goal, in either direction: from 90 to 100 by 15 gives
// 100, from 120 to 100 by 15 gives 105. The step must not be negative.
float toward(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}
// Replaces only the first "{0}"; a text without one comes back unchanged.
std::string fill0(std::string text, const std::string& value) {
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

// --- score ---

qv::UiEvent<StarKind>& ScoreBar::onStarGet() {
  // A single event that lives until the program ends, so a listener that goes away sooner has to
  // unsubscribe.
  static qv::UiEvent<StarKind> event;
  return event;
}

void ScoreBar::awake() {
  if (!slider) slider = gameObject().get<qv::UiSlider>();
  // update() writes the score as a fraction of the third star's, hence the range 0 to 1.
  if (slider) slider->setRange(0, 1);
}

void ScoreBar::onEnable() {
  // The bar shows the present score at once instead of growing from nothing.
  if (m3::Play* p = playOf(engine())) current = static_cast<float>(p->score());
}

void ScoreBar::update() {
  m3::Play* p = playOf(engine());
  float third = static_cast<float>(starScore(engine(), 2));
  // Also protects the division by third below.
  if (!p || third <= 0) return;
  target = std::min(static_cast<float>(p->score()), third);
  // A full bar takes about 3.3 s. With a third star at 10000 and a frame of 0.016 s, the step is
  // 48 points.
  current = toward(current, target, third * 0.3f * time().unscaledDeltaTime);
  if (slider) slider->setValueWithoutNotify(current / third);
  // Stars from the shown value, in order; several may come in one frame.
  for (int star = 0; star < 3; ++star)
    if (p->awardedStars() <= star && current >= static_cast<float>(starScore(engine(), star))) {
      // Recorded before the event, so listeners already see the new count. The count also stops
      // repeats: once it is 1, the test for star 0 fails on later frames.
      p->awardStars(star + 1);
      onStarGet().invoke(static_cast<StarKind>(star));
    }
}

void ScoreCounter::awake() {
  if (!label) label = gameObject().get<qv::UiText>();
}

void ScoreCounter::onEnable() {
  if (m3::Play* p = playOf(engine())) current = target = static_cast<float>(p->score());
  if (label) label->text = std::to_string(static_cast<long>(std::nearbyint(current)));
}

void ScoreCounter::update() {
  m3::Play* p = playOf(engine());
  if (!p) return;
  target = static_cast<float>(p->score());
  // At least 1, so the step does not vanish when the level has no third star score. Unlike the
  // bar, the counter's target is not capped at that score.
  float third = static_cast<float>(std::max(1, starScore(engine(), 2)));
  current = toward(current, target, third * 0.3f * time().unscaledDeltaTime);
  // The default rounding mode rounds halves to the even neighbour.
  if (label) label->text = std::to_string(static_cast<long>(std::nearbyint(current)));
}

void ScoreStar::awake() {
  if (!image) image = gameObject().get<qv::UiImage>();
}

void ScoreStar::onEnable() {
  // Zero marks "not checked yet", which lets update() test the score on the first frame instead of
  // waiting half a second.
  lastUpdate = 0;
  filled = false;
  pulse_ = 0;
  // The star may have been disabled in the middle of a pulse, with its scale still enlarged.
  gameObject().transform().setLocalScale(glm::vec3(1.0f));
  if (!image) return;
  if (!emptyStar.empty()) {
    image->texture = emptyStar;
    image->colour.a = 1.0f;
  } else {
    image->colour.a = 0.0f;  // hidden until filled
  }
}

void ScoreStar::update() {
  if (filled) {
    if (anim && pulse_ < 0.6f) {
      pulse_ += time().unscaledDeltaTime;
      // Half a sine wave over 0.6 s: the scale rises from 1 to 1.35 at 0.3 s and returns to about
      // 1. Capping the phase at 1 keeps the last frame from shrinking the star below its size.
      float k = 1.0f + 0.35f * std::sin(std::min(1.0f, pulse_ / 0.6f) * 3.1416f);
      gameObject().transform().setLocalScale(glm::vec3(k, k, 1));
    }
    return;
  }
  float now = static_cast<float>(time().realtimeSinceStartup);
  if (lastUpdate > 0 && now - lastUpdate < 0.5f) return;
  // Kept above zero because zero means "not checked yet".
  lastUpdate = std::max(now, 1e-6f);
  auto& shared = sharedOf(engine());
  int threshold = starScore(engine(), static_cast<int>(starType));
  long score = 0;
  if (fromCurrentScore) {
    if (m3::Play* p = playOf(engine())) score = p->score();
  } else if (shared.profileAssistant && shared.profileAssistant->local_profile && shared.currentLevel) {
    score = shared.profileAssistant->local_profile->GetScore(*shared.currentLevel);
  }
  // Once true it stays so until the next onEnable, since update() returns early for a filled star.
  filled = threshold <= score;
  if (filled && image) {
    image->texture = fullStar;
    image->colour.a = 1.0f;
  }
}

// --- combo praise ---

void ComboFeedback::awake() {
  if (!text) text = gameObject().getInChildren<qv::UiText>(true);
  if (!panel && text) panel = &text->gameObject();
  if (panel) panel->setActive(false);
}

void ComboFeedback::onEnable() {
  showing_ = 0;
  if (panel) panel->setActive(false);
  startRoutine(Watch());
}

void ComboFeedback::update() {
  if (showing_ <= 0) return;
  showing_ -= time().deltaTime;
  // The share of the show time gone by, from 0 to 1. The scale grows from 0.6 and reaches 1 at a
  // share of 0.2, which is 0.24 s with the default 1.2 s.
  float k = std::clamp(1.0f - showing_ / showSeconds, 0.0f, 1.0f);
  float scale = k < 0.2f ? 0.6f + 2.0f * k : 1.0f;  // pops in
  gameObject().transform().setLocalScale(glm::vec3(scale, scale, 1));
  if (showing_ <= 0 && panel) panel->setActive(false);
}

// Finishes once the board has accepted moves for longer than the given seconds without a break.
// One busy frame, or a missing board, sets the count back to zero, so short pauses between cascade
// steps do not count as settled.
qv::Routine ComboFeedback::IdleBoard(float seconds) {
  float held = 0;
  for (;;) {
    m3::BoardView* b = boardOf(engine());
    held = b && b->mayAct() ? held + time().deltaTime : 0.0f;
    if (held > seconds) co_return;
    co_await qv::NextFrame{};
  }
}

// Each round waits for the swap count to rise, stores both counts, waits for the board to settle
// and then compares. From 20 stored matches, a cascade ending at 23 gives 3 and earns praise. The
// first round compares the counts with themselves, so nothing shows at the start.
qv::Routine ComboFeedback::Watch() {
  auto stats = [this]() -> std::pair<int, int> {
    m3::Play* p = playOf(engine());
    return p ? std::pair{p->board().stats().swaps, p->board().stats().matches} : std::pair{0, 0};
  };
  // Used only to recognise the play by its address and never dereferenced, as the level may be
  // gone after a wait.
  const m3::Play* play = playOf(engine());
  auto [swaps, matches] = stats();
  for (;;) {
    // Judge the last swap, once its cascade has settled.
    auto [nowSwaps, nowMatches] = stats();
    const auto& feedbacks = sharedOf(engine()).parameters.feedbacks;
    // If the level changed during the wait, the stored counts belong to another board and the
    // difference would mean nothing.
    if (playOf(engine()) == play && nowMatches - matches >= 3 && !feedbacks.empty() && text) {
      const ComboFeedbackEntry& f = feedbacks[static_cast<size_t>(pick_.range(0, static_cast<int>(feedbacks.size())))];
      text->text = Match3Texts::get(engine(), f.text);
      if (panel) panel->setActive(true);
      showing_ = showSeconds;
      log("combo: " + std::to_string(nowMatches - matches) + " matches, " + f.text);
      if (LevelSession* s = sharedOf(engine()).session) s->soundShot(f.audioClipName);
    }
    // Wait for the next swap (of this level or the next one).
    for (;;) {
      if (playOf(engine()) != play) {
        // A new play needs fresh counts: a stored 12 from the old level would hide its swaps until
        // it had passed 12 itself.
        play = playOf(engine());
        std::tie(swaps, matches) = stats();
      }
      if (stats().first > swaps) break;
      co_await qv::NextFrame{};
    }
    // Taken as soon as the swap is seen, so the matches that follow count towards it.
    std::tie(swaps, matches) = stats();
    co_await qv::NextFrame{};
    co_await IdleBoard(0.5f);
  }
}

// --- target description ---

std::vector<std::string> TargetDescriptionDisplay::RequriedLocalizationKeys() {
  std::vector<std::string> keys;
  for (int k = 0; k <= static_cast<int>(m3::TargetKind::Jam); ++k) {
    std::string name = m3::targetKindName(static_cast<m3::TargetKind>(k));
    keys.push_back("targetdescription_" + name);
    keys.push_back("targetmodename_" + name);
  }
  keys.push_back("limitationdescription_Moves");
  keys.push_back("limitationdescription_Time");
  return keys;
}

void TargetDescriptionDisplay::awake() {
  if (!text) text = gameObject().get<qv::UiText>();
}

void TargetDescriptionDisplay::onEnable() {
  subscription_ = engine().service<m3::Items>().onRefresh.add([this] { Refresh(); });
  Refresh();
}

void TargetDescriptionDisplay::onDisable() {
  engine().service<m3::Items>().onRefresh.remove(subscription_);
  subscription_ = 0;
}

void TargetDescriptionDisplay::Refresh() {
  if (!text) return;
  // Cleared first, so without a current level the element is empty instead of describing the
  // previous one.
  text->text.clear();
  const m3::LevelDesc* L = sharedOf(engine()).current();
  if (!L) return;
  std::string out = Match3Texts::get(engine(), std::string("targetdescription_") + m3::targetKindName(L->target));
  // Each case supplies the number for "{0}"; without a jelly, block or sugar target it is the
  // first star's score. Other kinds keep their text as it is.
  switch (L->target) {
    case m3::TargetKind::None: out = fill0(out, std::to_string(L->stars[0])); break;
    case m3::TargetKind::Jelly: out = fill0(out, std::to_string(L->jellySlots())); break;
    case m3::TargetKind::Block: out = fill0(out, std::to_string(L->blockSlots())); break;
    case m3::TargetKind::SugarDrop: out = fill0(out, std::to_string(L->sugarDrops)); break;
    default: break;
  }
  bool timed = L->limitation == m3::Limitation::Time;
  std::string limit = Match3Texts::get(engine(), timed ? "limitationdescription_Time" : "limitationdescription_Moves");
  char clock[16];
  // A time limit is held in whole seconds, so 90 shows as "01:30".
  std::snprintf(clock, sizeof clock, "%02d:%02d", L->limit / 60, L->limit % 60);
  text->text = out + " " + fill0(limit, timed ? std::string(clock) : std::to_string(L->limit));
}

// --- small widgets ---

void ScreenOrientationMask::onEnable() {
  size_ = glm::ivec2(-1);
  Apply();
}

void ScreenOrientationMask::update() {
  if (engine().input().screenSize() != size_) Apply();
}

void ScreenOrientationMask::Apply() {
  size_ = engine().input().screenSize();
  bool landscape = size_.x > size_.y;
  bool show = landscape == (screenOrientation == Orientation::Landscape);
  // Only the children are switched. This object stays active, so update() can notice the next size
  // change and show them again.
  for (qv::Transform* child : gameObject().transform().children()) child->gameObject().setActive(show);
}

void SliderValueFromMemory::onEnable() {
  if (!slider) slider = gameObject().get<qv::UiSlider>();
  if (slider) slider->setValue(engine().store().getFloat(key, 0.0f));
}

void MuteIcon::UpdateIcon() {
  if (!image) image = gameObject().get<qv::UiImage>();
  LevelSession* s = sharedOf(engine()).session;
  auto* source = s ? s->gameObject().get<qv::AudioSource>() : nullptr;
  // Shows the "on" picture also when there is no session or sound source.
  if (image) image->texture = source && source->mute() ? off : on;
}

void MuteIcon::Toggle() {
  LevelSession* s = sharedOf(engine()).session;
  if (auto* source = s ? s->gameObject().get<qv::AudioSource>() : nullptr) source->setMute(!source->mute());
  // The icon reads the state back from the source, so the two cannot disagree after a toggle.
  UpdateIcon();
}

const qv::MessageTable& AudioEvent::messages() const {
  static const auto table = qv::MessageTable::make<AudioEvent>({{"SoundShot", &AudioEvent::SoundShot}});
  return table;
}

void AudioEvent::SoundShot(const std::string& clip) {
  if (LevelSession* s = sharedOf(engine()).session) s->soundShot(clip);
}

void ButtonSound::start() {
  if (auto* b = gameObject().get<qv::UiButton>()) b->onClick.add([this] { OnClick(); });
}

void ButtonSound::OnClick() {
  if (LevelSession* s = sharedOf(engine()).session) s->soundShot("UIButton");
}

void AndroidBackButton::awake() {
  if (!button) button = gameObject().get<qv::UiButton>();
}

void AndroidBackButton::update() {
  if (button && engine().input().backPressed()) button->click();
}

void LanguagesDropdownMenu::awake() {
  if (!menu) menu = gameObject().get<qv::UiDropdown>();
  if (!menu) return;
  m3::Localisation& table = Match3Texts::table(engine());
  // The options must exist before one is selected, and the listener is added last with a silent
  // selection, so filling the menu does not switch the language. An option's index is the
  // language's index in the table.
  menu->clearOptions();
  menu->addOptions(table.languages());
  menu->setValueWithoutNotify(table.language());
  menu->onValueChanged.add([this](int value) { OnValueChanged(value); });
}

void LanguagesDropdownMenu::OnValueChanged(int value) {
  log("valor: " + std::to_string(value));
  // The language must change before the refresh, or the labels would read the old texts again.
  Match3Texts::table(engine()).learnLanguage(value);
  engine().service<m3::Items>().RefreshAll();
}

void SelectedBoosterIcon::Refresh() {
  if (!image) image = gameObject().get<qv::UiImage>();
  // Matched by id, not by the shown name: the name changes with the language.
  auto word = DinaLabel::words().find("BoosterSelectedName");
  log("Refresh " + (word != DinaLabel::words().end() ? word->second(engine()) : std::string()));
  for (size_t i = 0; i < names.size() && i < icons.size(); ++i)
    if (names[i] == BoosterButton::boosterSelectedId) {
      if (image) image->texture = icons[i];
      return;
    }
}

}  // namespace game
