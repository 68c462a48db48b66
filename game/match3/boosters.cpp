// Booster buttons, the spoon and the magic finger, the pre-level bombs and ladybirds, and their locker.
#include "game/match3/boosters.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/texts.h"
#include "kits/match3/board_view.h"
#include "kits/match3/booster_art.h"
#include "kits/match3/booster_bag.h"
#include "kits/match3/content.h"
#include "kits/match3/counters.h"
#include "kits/match3/pages.h"
#include "kits/match3/shop_page.h"

namespace game {

// Set on a click before either page opens, also when the store opens because none is held; a
// Message button leaves it alone unless it is out of stock.
std::string BoosterButton::boosterSelectedId;

namespace {

// Null while no level session exists. Ask again after each wait instead of keeping the pointer, as
// the session can change between frames.
m3::BoardView* boardOf(qv::Engine& e) {
  LevelSession* s = e.service<Match3Shared>().session;
  return s ? s->board.get() : nullptr;
}
m3::Pages* pagesOf(qv::Engine& e) {
  LevelSession* s = e.service<Match3Shared>().session;
  return s ? s->pages.get() : nullptr;
}
// One item less, saved (a booster spent stays spent if the game is closed mid-level) and every counter
// and label refreshed.
void spend(qv::Engine& e, const char* id) { e.service<m3::Items>().add(id, -1); }
std::string cellText(m3::Coord c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

// Ends once the board has let the player act for `seconds` on end (no cascade, no animation).
qv::Routine idleBoard(qv::Engine& engine, float seconds) {
  float held = 0;
  for (;;) {
    m3::BoardView* b = boardOf(engine);
    // One frame with no board or a busy one puts the count back to zero: 0.08 s of quiet, then a
    // busy frame, starts again from nothing.
    held = b && b->mayAct() ? held + engine.time().deltaTime : 0.0f;
    if (held > seconds) co_return;
    co_await qv::NextFrame{};
  }
}

}  // namespace

// --- the button ---

const qv::MessageTable& BoosterButton::messages() const {
  static const auto table = qv::MessageTable::make<BoosterButton>({{"OnClick", &BoosterButton::OnClick}});
  return table;
}

void BoosterButton::awake() {
  if (!button) button = gameObject().get<qv::UiButton>();
  // The button shows how many the player holds.
  std::vector<qv::GameObject*> todo{&gameObject()};
  // Walks the whole subtree with its own stack. The id goes to every counter and mask found,
  // hidden ones too, but only those active now are refreshed.
  while (!todo.empty()) {
    qv::GameObject* o = todo.back();
    todo.pop_back();
    if (auto* c = o->get<m3::ItemCounter>()) {
      c->itemId = boosterItemId;
      if (o->activeInHierarchy()) c->Refresh();
    }
    if (auto* m = o->get<m3::ItemMask>()) {
      m->itemId = boosterItemId;
      if (o->activeInHierarchy()) m->Refresh();
    }
    for (qv::Transform* t : o->transform().children()) todo.push_back(&t->gameObject());
  }
  if (button) button->onClick.add([this] { OnClick(); });
}

// A click does nothing while the board is busy or no session exists. With none held it opens the
// store on this item; otherwise it sends the button's message or opens the booster page and spawns
// the logic.
void BoosterButton::OnClick() {
  m3::BoardView* board = boardOf(engine());
  m3::Pages* pages = pagesOf(engine());
  if (!board || !board->mayAct() || !pages) return;
  if (engine().service<m3::Items>().get(boosterItemId) <= 0) {
    boosterSelectedId = boosterItemId;
    engine().service<m3::Shop>().wanted = boosterItemId;
    pages->ShowPage("Store");
    return;
  }
  if (type == Type::Message) {
    gameObject().send(value, {}, qv::Receiver::Optional);
    return;
  }
  boosterSelectedId = boosterItemId;
  // The page comes before the spawn because the logic, once awake, takes any page shown as its
  // end.
  pages->ShowPage("Booster");
  if (!engine().service<m3::Content>().spawn(scene(), logic_content)) log("booster: no content named " + logic_content);
}

// --- the logic's life ---

m3::BoardView* IBoosterLogic::board() const { return boardOf(engine()); }
m3::Pages* IBoosterLogic::pages() const { return pagesOf(engine()); }

// Whichever page is shown next ends this logic. The handle is kept so the handler, which holds
// `this`, can be removed before the object goes.
void IBoosterLogic::awake() {
  if (m3::Pages* p = pages()) subscription_ = p->onPageShown.add([this](const std::string& page) { Disable(page); });
}

// Touch goes off for as long as the logic is enabled; Target collects the tap through the board's
// takeTap instead.
void IBoosterLogic::onEnable() {
  if (turnOffController) TurnController(false);
  startRoutine(Logic());
}

// Also the way touch comes back when a page change ends the logic, since that deactivates the
// object.
void IBoosterLogic::onDisable() {
  if (turnOffController) TurnController(true);
}

void IBoosterLogic::onDestroy() {
  if (m3::Pages* p = pages(); p && subscription_) p->onPageShown.remove(subscription_);
  subscription_ = 0;
}

// The final end of the logic, unlike the overload without arguments, which is a hook for
// subclasses called from here. `ending_` lets the steps below run once, even if another page is
// shown meanwhile.
void IBoosterLogic::Disable(const std::string&) {
  if (ending_) return;
  ending_ = true;
  Disable();
  if (m3::Pages* p = pages(); p && subscription_) p->onPageShown.remove(subscription_);
  subscription_ = 0;
  // Out of play at once: its routine stops here, before it could spend anything.
  gameObject().setActive(false);
  scene().destroy(gameObject());
}

void IBoosterLogic::TurnController(bool on) {
  if (m3::BoardView* b = board()) b->setTouch(on);
}

qv::Routine IBoosterLogic::IdleBoard(float seconds) { return idleBoard(engine(), seconds); }

template <class Accepts>
qv::Routine IBoosterLogic::Target(Accepts accepts) {
  // Forgets any earlier choice. The routine returns only after an accepted tap, so callers may
  // read `target_` without a check once it is done.
  target_.reset();
  for (;;) {
    if (m3::BoardView* b = board(); b && b->play())
      if (std::optional<m3::Coord> tap = b->takeTap()) {
        // `accepts` is asked only when there is a cell at that place. A refused tap is used up and
        // logged, and the wait goes on.
        const m3::Cell* cell = b->play()->board().cell(*tap);
        if (cell && accepts(*cell)) {
          target_ = tap;
          co_return;
        }
        log("booster: tap on " + cellText(*tap) + " ignored");
      }
    co_await qv::NextFrame{};
  }
}

void IBoosterLogic::showAt(qv::GameObject& tool, m3::Coord at) {
  m3::BoardView* b = board();
  if (!b) return;
  if (b->effectsLayer()) tool.transform().setParent(&b->effectsLayer()->transform(), false);
  float size = b->cellSize() * 1.3f;
  // The tool is 1.3 cells wide and sits 0.3 of its own size off the slot's centre on both axes:
  // with cells of 100 it measures 130 and is moved by 39.
  if (auto* r = tool.get<qv::UiRect>()) r->place({0.5f, 0.5f}, b->cellCentre(at) + glm::vec2(size * 0.3f, size * 0.3f), {size, size});
  tool.setActive(true);
}

// --- the tools' motion ---

void ToolAnimation::Play() {
  // The tool must be in place before this call, so showAt comes first: the position read here is
  // the base of every offset and the one restored at the end.
  if (auto* r = gameObject().get<qv::UiRect>()) home_ = r->anchoredPosition;
  playing_ = true;
  t_ = 0;
}

void ToolAnimation::update() {
  if (!playing_) return;
  t_ += time().deltaTime;
  // Progress from 0 to 1; the lower bound on the length avoids a division by zero.
  float k = std::min(1.0f, t_ / std::max(0.01f, length));
  auto* r = gameObject().get<qv::UiRect>();
  float size = r ? r->sizeDelta.x : 0.0f;
  glm::vec2 offset{0.0f};
  float scale = 1.0f;
  if (kind == Kind::Spoon) {
    // Down into the slot by 70% of the time, a scoop, then up and away.
    float dip = k < 0.7f ? std::sin(k / 0.7f * 1.5708f) : std::cos((k - 0.7f) / 0.3f * 1.5708f);
    // Both halves of the curve give a dip of 1 at k = 0.7, so the motion doesn't jump there. For a
    // size of 130 the deepest offset is (-32.5, -39), back toward the slot's centre.
    offset = glm::vec2(-0.25f, -0.3f) * size * dip;
    // Two full waves over the animation, between 0.85 and 1.15 of the normal size.
    scale = 1.0f + 0.15f * std::sin(k * 6.2832f * 2);
  } else {
    // Three taps, then a glow.
    offset = glm::vec2(0.0f, -0.12f * size * std::abs(std::sin(k * 3.1416f * 3)));
    // Grows from 1 at k = 0.8 to 1.3 at the end.
    scale = k > 0.8f ? 1.0f + (k - 0.8f) * 1.5f : 1.0f;
  }
  if (r) r->anchoredPosition = home_ + offset;
  gameObject().transform().setLocalScale(glm::vec3(scale, scale, 1));
  // Puts position and scale back exactly, and clears the flag that the booster routines wait on
  // before they hide the tool.
  if (k >= 1.0f) {
    playing_ = false;
    if (r) r->anchoredPosition = home_;
    gameObject().transform().setLocalScale(glm::vec3(1.0f));
  }
}

// --- the spoon ---

qv::Routine BoosterCut::Logic() {
  // The order matters: wait for a quiet board, take a tap, animate, wait for quiet again, and only
  // then spend and strike. A page shown before the spending stops the routine with the item kept.
  if (spoon) spoon->setActive(false);
  co_await IdleBoard(0.1f);
  // Any cell will do except one whose chip is a sugar drop; blocks aren't looked at.
  co_await Target([](const m3::Cell& c) { return c.chip.kind != m3::ChipKind::SugarDrop; });
  m3::Coord at = *target_;
  log("booster: spoon on " + cellText(at));
  m3::Pages* p = pages();
  ToolAnimation* anim = spoon ? spoon->get<ToolAnimation>() : nullptr;
  if (spoon) showAt(*spoon, at);
  if (anim) anim->Play();
  // Raises the pages' animation count for as long as the spoon is at work.
  if (p) p->addUiAnimation(1);
  struct Release {  // the count comes down however the routine ends, if the pages are still there
    qv::Ref<m3::Pages> p;
    ~Release() {
      if (m3::Pages* pages = p.get()) pages->addUiAnimation(-1);
    }
  } release{qv::Ref<m3::Pages>(p)};
  co_await qv::WaitSeconds{kWait};
  // The board may be settling a pre-level booster's release: the spoon lands when it is still.
  while (board() && !board()->mayAct()) co_await qv::NextFrame{};
  m3::BoardView* b = board();
  if (!b) co_return;
  // No wait stands between the spending and the boost, so the routine can't be stopped after
  // paying but before the effect.
  spend(engine(), BoosterIds::kSpoon);
  b->boost([at](m3::Board& board) { return board.spoonAt(at); });
  if (m3::Play* play = b->play()) play->countBoosterEvent();
  while (anim && anim->isPlaying()) co_await qv::NextFrame{};
  if (spoon) spoon->setActive(false);
  // Lowered by hand so the count is down before the page changes. Clearing the reference then
  // keeps the destructor from lowering it a second time.
  if (m3::Pages* now = release.p.get()) now->addUiAnimation(-1);
  release.p = {};
  // Showing the page also ends this logic through its own subscription, which turns touch back on.
  if (m3::Pages* now = pages()) now->ShowPage("Field");
}

// --- the magic finger ---

m3::ChipKind BoosterFinger::BombFor(float r) {
  // The shares are 35% simple, 35% cross, 20% colour and 10% rainbow heart. A draw of 0.5 fails
  // the first test, passes the second and gives a cross bomb.
  if (r < 0.35f) return m3::ChipKind::SimpleBomb;
  if (r < 0.7f) return m3::ChipKind::CrossBomb;
  if (r < 0.9f) return m3::ChipKind::ColourBomb;
  return m3::ChipKind::RainbowHeart;
}

// Follows the spoon's order, so the item is again spent only after the second wait for a quiet
// board, but it leaves the pages' animation count alone.
qv::Routine BoosterFinger::Logic() {
  if (finger) finger->setActive(false);
  co_await IdleBoard(0.1f);
  // Blocked slots and chips that are already special are refused.
  co_await Target([](const m3::Cell& c) { return c.block == m3::BlockKind::None && c.chip.kind == m3::ChipKind::Plain; });
  m3::Coord at = *target_;
  log("booster: magic finger on " + cellText(at));
  if (LevelSession* s = engine().service<Match3Shared>().session) s->soundShot("MagicFinger");
  ToolAnimation* anim = finger ? finger->get<ToolAnimation>() : nullptr;
  if (finger) showAt(*finger, at);
  if (anim) anim->Play();
  co_await qv::WaitSeconds{kWait};
  while (board() && !board()->mayAct()) co_await qv::NextFrame{};
  m3::BoardView* b = board();
  if (!b) co_return;
  // Spending refreshes the counters at once (the finger used to leave them stale until the next refresh).
  spend(engine(), BoosterIds::kFinger);
  // Drawn once, outside the change, so the tapped slot and the fallback slot would get the same
  // kind.
  m3::ChipKind kind = BombFor(random().value());
  b->boost([at, kind](m3::Board& board) {
    // A cascade since the tap may have moved another chip here; then any plain chip will do.
    return board.putBomb(at, kind) || board.putBombAnywhere(kind).has_value();
  });
  if (m3::Play* play = b->play()) play->countBoosterEvent();
  while (anim && anim->isPlaying()) co_await qv::NextFrame{};
  if (finger) finger->setActive(false);
  if (m3::Pages* p = pages()) p->ShowPage("Field");
}

// --- pre-level boosters ---

m3::BoardView* SUBooster::board() const { return boardOf(engine()); }

void SUBooster::start() {
  m3::BoardView* b = board();
  // Remembered as the mark of the level this booster belongs to; later steps compare it with the
  // board's current play.
  play_ = b ? b->play() : nullptr;
  // Paid in full at the start: the item and the bag entry go before the first portion, and a level
  // that ends early returns neither.
  spend(engine(), itemId());
  engine().service<m3::BoosterBag>().remove(itemId());
  log(std::string("booster: pre-level ") + itemId());
  startRoutine(BoosterRountine());
}

void SUBooster::update() {
  // It belongs to the level it started with: a level that ended or was replaced takes it along.
  m3::BoardView* b = board();
  // The pointers are compared before `play_` is followed, since a play the board has replaced may
  // no longer exist.
  if (!play_ || !b || b->play() != play_ || !play_->playing()) {
    gameObject().setActive(false);
    scene().destroy(gameObject());
  }
}

qv::Routine SUBooster::IdleBoard(float seconds) { return idleBoard(engine(), seconds); }

qv::Routine SUBooster::BoosterRountine() {
  // The first portion is released without a threshold, as soon as the board is quiet.
  total = count = portions();
  for (;;) {
    co_await Release();
    if (--count <= 0) {
      scene().destroy(gameObject());
      co_return;
    }
    // The next portion comes once the moves or time left fall below count / total of the limit.
    for (;;) {
      m3::BoardView* b = board();
      if (!b || b->play() != play_ || !play_) co_return;  // the level went: update() removes this object
      // Bombs have 4 portions, so after the first one `count` is 3 and the next comes below 3/4 of
      // the limit, then below 1/2 and 1/4. Ladybirds, with 10, go at 9/10, 8/10 and so on down to
      // 1/10.
      if (play_->remainingResource() * static_cast<float>(total) < static_cast<float>(count)) break;
      co_await qv::NextFrame{};
    }
  }
}

// One portion is a pair of bombs. Each waits for its own 0.3 s of quiet, so the second is placed
// only after the board has settled from the first.
qv::Routine SUBoosterBombs::Release() {
  for (m3::ChipKind kind : {m3::ChipKind::SimpleBomb, m3::ChipKind::CrossBomb}) {
    co_await IdleBoard(0.3f);
    if (m3::BoardView* b = board()) {
      b->boost([kind](m3::Board& board) { return board.putBombAnywhere(kind).has_value(); });
      if (m3::Play* p = b->play()) p->countBoosterEvent();
    }
  }
}

qv::Routine SUBoosterLadybird::Release() {
  co_await IdleBoard(0.3f);
  if (m3::BoardView* b = board()) {
    b->boost([](m3::Board& board) { return board.ladybirdFromAbove().has_value(); });
    if (m3::Play* p = b->play()) p->countBoosterEvent();
    if (LevelSession* s = engine().service<Match3Shared>().session) s->soundShot("Ladybird");
  }
}

// --- the locker ---

bool SUBoosterLocker::locked() const {
  // The cast is there because this method is const while the service lookup needs a mutable
  // engine; the shared data is only read.
  const auto& shared = const_cast<qv::Engine&>(engine()).service<Match3Shared>();
  // No current level counts as locked. With `unlockFrom` at 5, level 4 is locked and level 5 is
  // open.
  return !shared.currentLevel || *shared.currentLevel < unlockFrom;
}

// An icon, lock text, button or toggle set beforehand is kept, and only the missing ones are
// looked up. The two selection marks are taken from the children by name even if already set.
void SUBoosterLocker::start() {
  qv::GameObject& self = gameObject();
  for (qv::Transform* t : self.transform().children()) {
    qv::GameObject& c = t->gameObject();
    if (c.name() == "Icon" && !icon) icon = c.get<qv::UiImage>();
    if (c.name() == "Selected") selected = &c;
    if (c.name() == "Unselected") unselected = &c;
    if (c.name() == "LockText" && !lockText) lockText = c.get<qv::UiText>();
  }
  // Must be read before the first Apply, which may replace the texture with the locked picture.
  if (icon) unlockedIcon = icon->texture;
  if (!button) button = self.get<qv::UiButton>();
  if (!sub) sub = self.get<m3::PreLevelToggle>();
  found_ = true;
  Apply();
}

void SUBoosterLocker::onEnable() {
  // A language switch or a purchase while the popup is open shows at once.
  subscription_ = engine().service<m3::Items>().onRefresh.add([this] { Apply(); });
  bagSubscription_ = engine().service<m3::BoosterBag>().onChanged.add([this] { Apply(); });
  // On the first enable, before start has looked up the parts, this is skipped and start applies
  // the state itself.
  if (found_) Apply();
}

void SUBoosterLocker::onDisable() {
  engine().service<m3::Items>().onRefresh.remove(subscription_);
  engine().service<m3::BoosterBag>().onChanged.remove(bagSubscription_);
  subscription_ = bagSubscription_ = 0;
}

void SUBoosterLocker::Apply() {
  // The click below can change the bag, whose change event calls Apply again. The flag turns that
  // inner call away, and the outer one finishes with the new state.
  if (!found_ || applying_) return;
  applying_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{applying_};
  bool isLocked = locked();
  m3::BoosterBag& bag = engine().service<m3::BoosterBag>();
  std::string id = sub ? sub->boosterId : std::string();
  if (icon) icon->texture = isLocked ? lockedIcon : unlockedIcon;
  // A booster chosen on a level where it was open leaves the bag here.
  if (isLocked && bag.has(id) && button) {
    // An earlier Apply may have left the button off, so it is turned on just for this click; the
    // final setting follows right after.
    button->interactable = true;
    button->click();
  }
  if (button) button->interactable = !isLocked;
  // Asked again here because the click may have taken the booster out.
  bool held = bag.has(id);
  if (selected) selected->setActive(!isLocked && held);
  if (unselected) unselected->setActive(!isLocked && !held);
  if (lockText) {
    lockText->gameObject().setActive(isLocked);
    std::string t = Match3Texts::get(engine(), "booster_locked");
    // Puts the level in place of the three characters of the mark; a text without it is shown
    // unchanged.
    if (size_t at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, std::to_string(unlockFrom));
    lockText->text = t;
  }
}

// --- content ---

namespace {

// Builds a logic object with its tool as a hidden child. `tool` names the field of the logic class
// that receives the child, so one function serves both boosters.
template <class Logic>
qv::GameObject& logic(qv::Scene& s, const char* name, const char* texture, ToolAnimation::Kind kind, float length,
                      qv::GameObject* Logic::*tool) {
  qv::GameObject* parent = nullptr;
  if (m3::BoardView* b = boardOf(s.engine())) parent = b->effectsLayer();
  qv::GameObject& o = s.create(name, parent);
  qv::GameObject& t = s.create(kind == ToolAnimation::Kind::Spoon ? "Spoon" : "Finger", &o);
  t.add<qv::UiRect>();
  // The picture lies over the board and must not catch the pointer.
  t.add<qv::UiImage>(texture).raycastTarget = false;
  auto& a = t.add<ToolAnimation>();
  a.kind = kind;
  a.length = length;
  t.setActive(false);
  auto& l = o.add<Logic>();
  l.*tool = &t;
  return o;
}

}  // namespace

// Each factory runs at spawn time, so the effects layer is looked up in the session of that
// moment. The names are the keys by which buttons and the level start ask for the objects.
void registerBoosterContent(qv::Engine& engine) {
  auto& content = engine.service<m3::Content>();
  content.add("BoosterCut", [](qv::Scene& s) -> qv::GameObject& {
    return logic<BoosterCut>(s, "BoosterCut", m3::boosterArt::kSpoon, ToolAnimation::Kind::Spoon, 1.3f, &BoosterCut::spoon);
  });
  content.add("BoosterFinger", [](qv::Scene& s) -> qv::GameObject& {
    return logic<BoosterFinger>(s, "BoosterFinger", m3::boosterArt::kFinger, ToolAnimation::Kind::Finger, 2.4f,
                                &BoosterFinger::finger);
  });
  // The prefix and the bag id together form the name that spawnPreLevelBoosters builds; both
  // places must agree.
  content.add(std::string("PreLevel ") + BoosterIds::kBombs, [](qv::Scene& s) -> qv::GameObject& {
    qv::GameObject& o = s.create("SUBoosterBombs");
    o.add<SUBoosterBombs>();
    return o;
  });
  content.add(std::string("PreLevel ") + BoosterIds::kLadybird, [](qv::Scene& s) -> qv::GameObject& {
    qv::GameObject& o = s.create("SUBoosterLadybird");
    o.add<SUBoosterLadybird>();
    return o;
  });
  auto& shop = engine.service<m3::Shop>();
  // A shop that already has items is left as it is, so registering twice adds no duplicates.
  if (shop.items.empty())
    for (const char* id : {BoosterIds::kSpoon, BoosterIds::kFinger, BoosterIds::kBombs, BoosterIds::kLadybird}) {
      std::string k(id);
      int price = k == BoosterIds::kSpoon ? 60 : k == BoosterIds::kFinger ? 90 : k == BoosterIds::kBombs ? 120 : 100;
      shop.items.push_back({k, "item_" + k, "itemdesc_" + k, 3, price});
    }
}

void spawnPreLevelBoosters(qv::Scene& scene) {
  auto& content = scene.engine().service<m3::Content>();
  // A copy of the ids, because entries leave the bag while boosters are being started.
  std::vector<std::string> ids = scene.engine().service<m3::BoosterBag>().ids();
  // An id that has no content is taken out here, as no booster will start to remove it.
  for (const std::string& id : ids)
    if (!content.spawn(scene, "PreLevel " + id)) scene.engine().service<m3::BoosterBag>().remove(id);
}

}  // namespace game
