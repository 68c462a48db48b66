// Starting and settling levels.
#include "game/match3/level_session.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/assets/sounds.h"
#include "engine/ui/ui_text.h"
#include "game/match3/boosters.h"
#include "game/match3/dina_label.h"
#include "game/match3/iblock.h"
#include "game/match3/level.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/slot.h"
#include "kits/match3/counters.h"

namespace game {

// Ties the board, the pages and the profile together while a level is played. StartCurrentLevel
// takes a life and hands the level to the board, which calls back through the hooks: slots,
// jellies and blocks get their game pieces, slotsReady links them, next supplies chips and
// levelEnded settles the result. slots_ and jellies_ hold plain pointers to the current board's
// pieces, so they are emptied before a new board is built. refresh brings the star texts and
// counters up to date after a change.
const qv::MessageTable& LevelSession::messages() const {
  static const auto table = qv::MessageTable::make<LevelSession>({
      {"StartCurrentLevel", &LevelSession::StartCurrentLevel},
      {"BtnMapa", &LevelSession::BtnMapa},
      {"BtnOtraVez", &LevelSession::BtnOtraVez},
  });
  return table;
}

// Other classes reach the session through this pointer, and treat null as no session.
void LevelSession::awake() { engine().service<Match3Shared>().session = this; }

void LevelSession::start() {
  if (!pages) return;
  // The map's buttons take their state each time the map shows.
  pageSubscription_ = pages->onPageShown.add([this](const std::string& page) {
    if (page == "LevelList")
      for (const auto& o : scene().objects())
        if (auto* b = o->get<LevelButton>(); b && o->activeInHierarchy()) b->Initialize();
    refresh();
  });
  // The handler is added before this first page is shown, so the first showing of the map can set
  // up its buttons too. A page that is already open stays.
  if (pages->currentPage().empty()) pages->ShowPage("LevelList");
}

void LevelSession::onDestroy() {
  auto& shared = engine().service<Match3Shared>();
  // The pointer is cleared only while it still names this session, so one registered later is not
  // lost.
  if (shared.session == this) shared.session = nullptr;
  shared.slots.clear();
}

void LevelSession::update() {
  // A time limit shows its seconds as they go.
  if (m3::Play* p = play(); p && p->level().limitation == m3::Limitation::Time && p->playing()) {
    // 12.3 seconds left show as 13. Comparing the rounded value with the last one shown means a
    // refresh once per second of play, not once per frame.
    float shown = std::ceil(p->timeLeft());
    if (shown != timeShown_) {
      timeShown_ = shown;
      refresh();
    }
  }
}

void LevelSession::StartCurrentLevel() {
  auto& shared = engine().service<Match3Shared>();
  const m3::LevelDesc* level = shared.current();
  ProfileAssistant* keeper = shared.profileAssistant;
  // Everything the start depends on is checked before the life is taken, so a start that cannot go
  // ahead costs nothing.
  if (!level || !board || !keeper || !keeper->local_profile) return;
  // The level's start takes a life before the board is built; a won level gives it back.
  UserProfile& profile = *keeper->local_profile;
  profile.SetItem(UserProfile::kLife, profile.GetItem(UserProfile::kLife) - 1);
  if (pages) pages->ShowPage("Field");
  shared.slots.clear();  // the kit clears the registry between boards
  // Both lists point into the previous board. They must be empty before startLevel, whose hooks
  // fill them again.
  slots_.clear();
  jellies_.clear();
  board->squareCombination = shared.parameters.square_combination;
  board->swapDuration = shared.parameters.swap_duration;
  board->startLevel(*level, static_cast<uint32_t>(random().range(1, 1 << 30)), this);
  spawnPreLevelBoosters(scene());  // one per booster chosen on the popup
  if (qv::GameObject* bg = find("FieldBackground"))
    if (auto* f = bg->get<FieldBackground>()) f->LoadBackground();
}

void LevelSession::BtnMapa() {
  if (pages) pages->ShowPage("LevelList");
}

void LevelSession::BtnOtraVez() {
  if (pages) pages->ShowPage("LevelSelectedPopup");
}

void LevelSession::showScore(Slot&, int) { refresh(); }

void LevelSession::refresh() {
  // Stars come from the score itself, so a level that ends early keeps every star it earned.
  if (const m3::Play* p = play()) {
    std::string stars;
    for (int i = 0; i < 3; ++i) stars += i < p->stars() ? "\u2605" : "\u2606";
    // A referenced text may be gone, so each one is checked before use.
    for (auto& t : starTexts)
      if (qv::UiText* text = t.get()) text->text = stars;
  }
  // This runs without a level in play as well, so counters outside the board, such as the lives,
  // stay current.
  engine().service<m3::Items>().RefreshAll();  // every counter and label
}

// --- the board's hooks ---

void LevelSession::slotCreated(qv::GameObject& obj, const m3::Cell& cell) {
  Slot& slot = obj.add<Slot>();
  slot.coord = cell.coord;
  slot.slotGravity.gravityDirection = cell.gravity;
  slot.sugarDropSlot = cell.sugarDropExit;
  // next() makes chips only for slots that carry this component.
  if (cell.generator) obj.add<SlotGenerator>();
  if (const m3::Play* p = play()) {
    const m3::SlotSettings& s = p->level().at(cell.coord);
    if (s.teleport) obj.add<SlotTeleport>().target_postion = *s.teleport;
  }
  slots_.push_back(&slot);
}

void LevelSession::slotsReady(const m3::Board& b) {
  // Initialize fills the shared slot registry that Slot::GetSlot searches, so it comes before the
  // slots are linked up.
  Slot::Initialize(engine(), slots_);
  for (Slot* s : slots_) {
    const m3::SlotSettings& set = b.level().at(s->coord);
    for (m3::Side side : m3::kStraightSides)
      if (set.walls[static_cast<size_t>(side) - 1]) s->SetWall(side);
    // jellyCreated only notes a jelly by its coordinate; here it is joined to its slot.
    if (auto it = jellies_.find(s->coord); it != jellies_.end()) s->jelly = it->second;
  }
}

// A target with a Slot takes the chip through setChip. For any other target the chip first leaves
// its old slot, and then the kit's own placing runs if there is a target at all; a null target
// leaves the chip without a slot.
void LevelSession::placeChip(m3::ChipView& chip, qv::GameObject* slotObj) {
  if (Slot* s = slotObj ? slotObj->get<Slot>() : nullptr) {
    s->setChip(&chip);
    return;
  }
  // The old slot is emptied only if it still holds this chip. Another chip may have moved in
  // already, and clearing the slot would drop that one.
  if (Slot* old = chip.slot ? chip.slot->get<Slot>() : nullptr; old && old->chip() == &chip) old->setChip(nullptr);
  chip.slot = nullptr;
  if (slotObj) m3::BoardHooks::placeChip(chip, slotObj);
}

void LevelSession::jellyCreated(qv::GameObject& obj, const m3::Cell& cell) {
  Jelly& j = obj.add<Jelly>();
  j.level = cell.jelly;
  j.sprites = {"m3/jelly/1", "m3/jelly/2"};
  j.crush_effect = "JellyBurst";
  jellies_[cell.coord] = &j;
}

void LevelSession::blockCreated(qv::GameObject& obj, const m3::Cell& cell) {
  IBlock* block = nullptr;
  switch (cell.block) {
    case m3::BlockKind::Branch: block = &obj.add<Branch>(); break;
    case m3::BlockKind::Weed: block = &obj.add<Weed>(); break;
    default: block = &obj.add<Block>(); break;
  }
  // The level is set before Initialize, so Initialize can already rely on it.
  block->level = cell.blockLevel;
  block->Initialize();
  // A weed grows into a slot that exists already; a level's blocks come right after their slot.
  block->slot = Slot::GetSlot(engine(), cell.coord);
  // While a level is being built the shared registry is still empty, as slotsReady fills it later,
  // so the slot is looked for among those created so far.
  if (!block->slot)
    for (Slot* s : slots_)
      if (s->coord == cell.coord) block->slot = s;
  if (block->slot) block->slot->block = block;
}

// The loop repeats BlockCrush until the block's level matches the board's count: a block at level
// 3 with layersLeft 1 is crushed twice. It relies on each call lowering the level. A negative
// layersLeft counts as 0, and an object without an IBlock returns false.
bool LevelSession::blockCrushed(qv::GameObject& obj, int layersLeft) {
  IBlock* b = obj.get<IBlock>();
  if (!b) return false;
  // The board has judged the hit already (a branch only gives way to a blast): take the layers it took.
  while (b->level > std::max(layersLeft, 0)) b->BlockCrush(true);
  return true;
}

void LevelSession::bombMade(m3::ChipView& v) {
  IBomb* bomb = v.gameObject().get<IBomb>();
  // A chip object that already carries a bomb piece keeps it and only takes the new chip value.
  if (!bomb) bomb = &v.gameObject().add<IBomb>();
  bomb->chip = v.chip;
}

bool LevelSession::jellyCrushed(qv::GameObject& obj, int layersLeft) {
  Jelly* j = obj.get<Jelly>();
  if (!j) return false;
  while (j->level > std::max(layersLeft, 0) && j->level > 0) j->JellyCrush();
  // Once the last layer is gone, no slot may keep pointing at the jelly.
  if (layersLeft <= 0)
    for (Slot* s : slots_)
      if (s->jelly == j) s->jelly = nullptr;
  return true;
}

m3::Chip LevelSession::next(m3::Board&, m3::Coord at) {
  m3::Play* p = play();
  Slot* slot = Slot::GetSlot(engine(), at);
  SlotGenerator* generator = slot ? slot->gameObject().get<SlotGenerator>() : nullptr;
  // Without a level in play, or for a slot that has no generator, the answer is an empty chip.
  if (!p || !generator) return {};
  return generator->Make(*p);
}

void LevelSession::levelStarted(const m3::LevelDesc& level) {
  log("nivel " + std::to_string(level.number));
  // From here on the play asks this session's next() for new chips.
  if (m3::Play* p = play()) p->setChipSource(this);
  bool timed = level.limitation == m3::Limitation::Time;
  if (qv::GameObject* o = movesLabel.get()) o->setActive(!timed);
  if (qv::GameObject* o = timeLabel.get()) o->setActive(timed);
  if (qv::UiText* t = limitTitle.get())
    if (auto* d = t->gameObject().get<DinaLabel>()) {
      d->localized = true;
      d->key = timed ? "hud_time" : "hud_moves";
    }
  if (DinaLabel* d = targetLabel.get()) {
    // The words are picked by the numeric value of the target kind, so their order must follow the
    // TargetKind enum, and a new kind needs its own entry here.
    static const char* const words[] = {"FirstStarScore", "JellyCount", "BlockCount", "ColorCollections",
                                        "SugarCount", "JamCount"};
    d->localized = level.target != m3::TargetKind::Color;
    d->key = level.target == m3::TargetKind::None ? "target_points" : level.target == m3::TargetKind::Jam ? "target_of" : "target_left";
    d->text = "{v}";
    d->masks = {{"v", words[static_cast<int>(level.target)]}, {"w", "JamCountTotal"}};
  }
  refresh();
}

void LevelSession::moveMade(const m3::Play&) { refresh(); }

void LevelSession::levelEnded(const m3::Play& p) {
  auto& shared = engine().service<Match3Shared>();
  ProfileAssistant* keeper = shared.profileAssistant;
  refresh();
  // Without a profile there is nothing to settle; the refresh above has already brought the labels
  // to the final score.
  if (!keeper || !keeper->local_profile) return;
  UserProfile& profile = *keeper->local_profile;
  int number = p.level().number;
  if (p.state() == m3::PlayState::Won) {
    // This returns the life StartCurrentLevel took, so only a lost level costs one.
    profile.SetItem(UserProfile::kLife, profile.GetItem(UserProfile::kLife) + 1);
    // With this stored, ProfileAssistant::start no longer runs its first-pass routine at later
    // starts.
    engine().store().setInt(ProfileKeys::kFirstPass, 1);
    profile.SetScore(number, p.score());
    // Only winning the current level moves progress on: with current_level 5, a new win on level 3
    // changes nothing, and a win on level 5 opens 6 if it is registered.
    if (profile.current_level == number && shared.levels.count(number + 1)) profile.current_level = number + 1;
    log("nivel ganado " + std::to_string(number) + " puntos " + std::to_string(p.score()) + " estrellas " +
        std::to_string(p.stars()));
    soundShot("Win");
    if (pages) pages->ShowPage("YouWin");
    keeper->save();
  } else {
    log("nivel perdido " + std::to_string(number));
    if (pages) pages->ShowPage("YouLose");
  }
  // The labels are refreshed again because the profile, and with it the life count, may have
  // changed since the first refresh.
  refresh();
}

void LevelSession::soundShot(std::string_view name) {
  // Names are matched exactly as spelled here, and a name without a case of its own plays the
  // sparkle. A missing or disabled audio source means silence.
  auto* source = gameObject().get<qv::AudioSource>();
  if (!source || !source->enabled()) return;
  Sounds& sounds = engine().service<Sounds>();
  std::shared_ptr<qv::AudioClip> clip;
  if (name == "Swap") clip = sounds.whoosh();
  else if (name == "SwapBack") clip = sounds.click();
  else if (name == "Match" || name == "JellyrHit") clip = sounds.pop();
  else if (name == "Bomb" || name == "Win") clip = sounds.chime();
  else clip = sounds.sparkle();
  source->playOneShot(clip, 0.8f);
}

}  // namespace game
