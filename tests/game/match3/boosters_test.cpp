// Boosters on the real scene: the spoon and the magic finger spend their item only once their animation has
// played, a cancel spends nothing and gives touch back, the finger's bomb draw, an empty booster leads to
// the shop, the shop's purchases, the locker below level 5, and the pre-level bombs and ladybirds coming
// in portions as the level's moves or time run out.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/match3/boosters.h"
#include "game/match3/level.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/ui/ui_builders.h"
#include "kits/match3/board_view.h"
#include "kits/match3/booster_art.h"
#include "kits/match3/booster_bag.h"
#include "kits/match3/counters.h"
#include "kits/match3/pages.h"
#include "kits/match3/shop_page.h"
#include "tests/support/game_world.h"

namespace game {
namespace {

// Runs the real scene through its own pages and services. The tests count on the stock checked in
// SetUp, three spoons and two fingers, so a change to the first-run items shows up there first.
struct Boosters : ::testing::Test {
  test::GameWorld g;
  m3::BoardView* view = nullptr;
  m3::Pages* pages = nullptr;

  void SetUp() override {
    g.load("conectatres");
    g.run(0.5);  // the first run starts level 1 with its first-run items
    view = &g.get<m3::BoardView>("Board");
    pages = &g.get<m3::Pages>("Pages");
    ASSERT_EQ(pages->currentPage(), "Field");
    ASSERT_EQ(count("spoon"), 3);
    ASSERT_EQ(count("finger"), 2);
  }
  int count(const std::string& id) { return g.w.engine.service<m3::Items>().get(id); }
  void setCount(const std::string& id, int n) { g.w.engine.service<m3::Items>().write(id, n); }
  UserProfile& profile() { return *g.w.engine.service<Match3Shared>().profileAssistant->local_profile; }
  // A press on a cell, as the board's pointer handler gets it.
  void tap(m3::Coord c) {
    // The area is made 100 units per cell, so the cell's centre is easy to give: cell (2, 2) is
    // pressed at (250, 250). The press and release positions are equal, which makes it a tap and
    // not a drag.
    qv::UiPointerEvent e;
    e.area = {0, 0, 100.0f * view->play()->board().width(), 100.0f * view->play()->board().height()};
    e.position = glm::vec2(c.x + 0.5f, c.y + 0.5f) * 100.0f;
    e.pressPosition = e.position;
    view->onPointerDown(e);
    view->onPointerClick(e);
  }
  // A named object below another (names repeat from row to row).
  qv::GameObject& at(const std::string& path) {
    // Only the first slash splits the path: the part before it is looked up in the scene, the rest
    // is one name searched for below that object. A missing object throws, so a test stops there
    // instead of using a null pointer.
    size_t slash = path.find('/');
    if (slash == std::string::npos) return g.obj(path);
    qv::GameObject* o = ui::findBelow(g.obj(path.substr(0, slash)), path.substr(slash + 1));
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& part(const std::string& path) {
    T* t = at(path).get<T>();
    if (!t) throw std::runtime_error("no such component on " + path);
    return *t;
  }
  // The object that runs a booster is in the scene only while that booster is armed, so finding it
  // by name is enough.
  bool armed(const char* logic) { return g.w.engine.scene()->find(logic) != nullptr; }
  std::string counterText(const char* id) {
    return g.obj(std::string("BoosterButton ") + id).getInChildren<m3::ItemCounter>()->gameObject().get<qv::UiText>()->text;
  }
  void settle() {
    // Stops as soon as the board accepts actions, or silently after 600 steps. A board that never
    // settles shows up only in the caller's next check.
    for (int i = 0; i < 600 && !view->mayAct(); ++i) g.step();
  }
  void arm(const char* id) {
    // Clicks as a player would, so the result depends on the state: the booster page, the shop
    // when none are left, or nothing while the board moves. Callers check which one they got.
    g.get<qv::UiButton>(std::string("BoosterButton ") + id).click();
    g.step(2);
  }
};

// The times straddle the spoon's .91 s: 0.8 s after the tap nothing has changed, and at 1.0 s the
// item is spent and the effect counted.
TEST_F(Boosters, TheSpoonSpendsOneItemOnlyAfterItsAnimationAndClearsTheTappedSlot) {
  int moves = view->play()->movesLeft();
  arm(BoosterIds::kSpoon);
  EXPECT_EQ(pages->currentPage(), "Booster");
  EXPECT_TRUE(g.obj("Field").activeInHierarchy()) << "the board stays up under the booster page";
  EXPECT_FALSE(view->touch());
  ASSERT_TRUE(armed("BoosterCut"));
  EXPECT_EQ(BoosterButton::boosterSelectedId, "spoon");
  g.run(0.3);  // the idle wait before it takes taps

  m3::Coord at{3, 3};
  // The chip's id is kept because a new chip of the same kind and colour could land in the cell;
  // only the id tells that the old one is gone.
  uint32_t chip = view->play()->board().cell(at)->chip.id;
  tap(at);
  g.run(0.8);  // still within the spoon's .91 s
  EXPECT_EQ(count("spoon"), 3);
  EXPECT_EQ(view->play()->board().cell(at)->chip.id, chip);
  EXPECT_EQ(pages->uiAnimationCount(), 1);
  g.run(0.2);
  EXPECT_EQ(count("spoon"), 2);
  EXPECT_EQ(counterText("spoon"), "2");
  EXPECT_EQ(view->play()->boosterEvents(), 1);
  EXPECT_GT(view->play()->score(), 0);
  settle();
  g.run(1.0);
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_FALSE(armed("BoosterCut"));
  EXPECT_TRUE(view->touch());
  EXPECT_EQ(pages->uiAnimationCount(), 0);
  EXPECT_EQ(view->play()->movesLeft(), moves) << "a booster costs no move";
  EXPECT_NE(view->play()->board().cell(at)->chip.id, chip);
}

// One row of the cancel cases. The logic field is the name of the scene object that exists while
// that booster is armed.
struct Cancel {
  const char* name;
  const char* booster;
  const char* logic;
  bool tapFirst;  // cancel while the tool is already on its way
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Cancelling : public Boosters, public ::testing::WithParamInterface<Cancel> {};

TEST_P(Cancelling, SpendsNothingAndTurnsTouchBackOn) {
  const Cancel& c = GetParam();
  int before = count(c.booster);
  arm(c.booster);
  g.run(0.3);
  // Half a second after the tap both tools are still on their way, the spoon needing .91 s and the
  // finger about 2 s, so the cancel falls before the item is spent.
  if (c.tapFirst) {
    tap({2, 2});
    g.run(0.5);
  }
  g.get<qv::UiButton>("BtnCancelBooster").click();
  g.step(2);
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_FALSE(armed(c.logic));
  EXPECT_TRUE(view->touch());
  EXPECT_EQ(pages->uiAnimationCount(), 0);
  // A wait left running by the cancelled tool would end within these 2.5 s and spend the item or
  // count an effect, and the next two checks would catch it.
  g.run(2.5);  // well past the tool's wait
  EXPECT_EQ(count(c.booster), before);
  EXPECT_EQ(view->play()->boosterEvents(), 0);
  // Swaps work again.
  auto hint = view->hint();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(view->trySwap(hint->a, hint->b));
}

// The back key has to act on the page in front: it first cancels a spoon already on its way, then
// closes the shop that an empty finger opened.
TEST_F(Boosters, TheBackKeyCancelsAnArmedBoosterAndClosesTheShop) {
  arm(BoosterIds::kSpoon);
  g.run(0.3);
  tap({2, 2});
  g.run(0.3);
  g.pressBack();
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_EQ(g.scene(), "conectatres") << "the back key leaves the scene only from the map";
  EXPECT_TRUE(view->touch());
  g.run(2.0);
  EXPECT_EQ(count("spoon"), 3);

  setCount("finger", 0);
  arm(BoosterIds::kFinger);
  ASSERT_EQ(pages->currentPage(), "Store");
  g.pressBack();
  EXPECT_EQ(pages->currentPage(), "Field");
}

// Both boosters are cancelled before and after the tap. The names become test name suffixes, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Cancelling,
                         ::testing::Values(Cancel{"spoon_before_a_tap", "spoon", "BoosterCut", false},
                                           Cancel{"spoon_on_its_way", "spoon", "BoosterCut", true},
                                           Cancel{"finger_before_a_tap", "finger", "BoosterFinger", false},
                                           Cancel{"finger_on_its_way", "finger", "BoosterFinger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boosters, TapsOnSlotsAToolCannotTakeAreIgnoredAndItStaysArmed) {
  m3::Board& b = view->play()->board();
  b.place({1, 1}, m3::Chip{m3::ChipKind::SugarDrop});
  b.place({4, 4}, m3::Chip{m3::ChipKind::Stone});
  arm(BoosterIds::kSpoon);
  g.run(0.3);
  tap({1, 1});  // a sugar drop: the spoon leaves it
  // Longer than the spoon's .91 s, so a tap wrongly taken would have spent an item by now. The
  // stone is then tapped without arming again, which shows the refused tap left the spoon ready.
  g.run(1.5);
  EXPECT_EQ(count("spoon"), 3);
  EXPECT_TRUE(armed("BoosterCut"));
  tap({4, 4});  // a stone: the spoon takes it
  g.run(1.0);
  EXPECT_EQ(count("spoon"), 2);
  // The board must come to rest first, because a booster button does nothing while it is busy.
  settle();
  g.run(1.0);

  arm(BoosterIds::kFinger);
  g.run(0.3);
  b.place({5, 5}, m3::Chip{m3::ChipKind::Stone});
  tap({5, 5});  // only a plain chip becomes a bomb
  g.run(2.5);
  EXPECT_EQ(count("finger"), 2);
  EXPECT_TRUE(armed("BoosterFinger"));
  m3::Coord plain{0, 0};
  for (const m3::Cell& c : b.cells())
    if (c.chip.kind == m3::ChipKind::Plain) plain = c.coord;
  tap(plain);
  // The finger's wait is caught between 1.9 s, with both items still held, and 2.1 s, with one
  // spent and the chip turned into a bomb.
  g.run(1.9);
  EXPECT_EQ(count("finger"), 2);
  g.run(0.2);
  EXPECT_EQ(count("finger"), 1);
  EXPECT_EQ(counterText("finger"), "1") << "the finger refreshes the counters at once";
  EXPECT_TRUE(m3::isBomb(b.cell(plain)->chip.kind));
}

// Each threshold belongs to the bomb above it: 0.3499 is still a simple bomb and 0.35 is a cross
// bomb. The shares are 35, 35, 20 and 10 per cent, and a draw of exactly 1 still gives the rainbow
// heart.
TEST(MagicFinger, DrawsItsBombByThresholds) {
  struct Draw {
    float r;
    m3::ChipKind kind;
  };
  for (Draw d : {Draw{0.0f, m3::ChipKind::SimpleBomb}, Draw{0.3499f, m3::ChipKind::SimpleBomb},
                 Draw{0.35f, m3::ChipKind::CrossBomb}, Draw{0.6999f, m3::ChipKind::CrossBomb},
                 Draw{0.7f, m3::ChipKind::ColourBomb}, Draw{0.8999f, m3::ChipKind::ColourBomb},
                 Draw{0.9f, m3::ChipKind::RainbowHeart}, Draw{1.0f, m3::ChipKind::RainbowHeart}})
    EXPECT_EQ(BoosterFinger::BombFor(d.r), d.kind) << d.r;
}

TEST_F(Boosters, ABoosterWithNoneLeftOpensTheShopWhereGemsBuyAPack) {
  setCount("spoon", 0);
  // After the refresh the button shows its empty state, with the plus sign in place of the number.
  g.w.engine.service<m3::Items>().RefreshAll();
  EXPECT_TRUE(at("BoosterButton spoon/Plus").activeSelf());
  EXPECT_FALSE(at("BoosterButton spoon/Count").activeSelf());
  arm(BoosterIds::kSpoon);
  EXPECT_EQ(pages->currentPage(), "Store");
  EXPECT_FALSE(armed("BoosterCut"));
  // The chosen id is set even though nothing is armed, and the shop marks the row of that booster
  // and not the finger's.
  EXPECT_EQ(BoosterButton::boosterSelectedId, "spoon");
  EXPECT_TRUE(at("Row spoon/Wanted").activeSelf());
  EXPECT_FALSE(at("Row finger/Wanted").activeSelf());

  auto& shop = g.get<m3::ShopPage>("Store");
  const m3::ShopItem* pack = g.w.engine.service<m3::Shop>().item("spoon");
  ASSERT_NE(pack, nullptr);
  int gems = count(m3::Items::kGems);
  ASSERT_GE(gems, pack->price);
  EXPECT_EQ(shop.Buy("spoon"), m3::Purchase::Bought);
  EXPECT_EQ(count(m3::Items::kGems), gems - pack->price);
  EXPECT_EQ(count("spoon"), pack->count);
  EXPECT_EQ(part<qv::UiText>("Row spoon/Held").text, std::to_string(pack->count));
  g.step(2);
  EXPECT_NE(g.w.store->getString("Profile_inventory").find("spoon:" + std::to_string(pack->count)), std::string::npos)
      << "a purchase is saved";

  // One gem short of the price is the closest failing case. A refused purchase must leave both the
  // gems and the spoons as they were.
  setCount(m3::Items::kGems, pack->price - 1);
  EXPECT_EQ(shop.Buy("spoon"), m3::Purchase::NotEnoughGems);
  EXPECT_EQ(count(m3::Items::kGems), pack->price - 1);
  EXPECT_EQ(count("spoon"), pack->count);
  EXPECT_EQ(g.get<qv::UiText>("Message").text, "Not enough gems.");
  EXPECT_EQ(shop.Buy("no such pack"), m3::Purchase::NoSuchItem);

  g.get<qv::UiButton>("Close").click();
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_TRUE(view->touch());
}

// The button's type decides what a click does: as a Message button it neither arms the spoon nor
// opens a page, although it is the spoon's own button.
TEST_F(Boosters, AMessageButtonSendsItsMessageAndArmsNothing) {
  auto& button = g.get<BoosterButton>("BoosterButton spoon");
  button.type = BoosterButton::Type::Message;
  button.value = "NoOneAnswersThis";  // a missing receiver is no error, even in strict mode
  g.get<qv::UiButton>("BoosterButton spoon").click();
  g.step(2);
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_FALSE(armed("BoosterCut"));
  EXPECT_TRUE(view->touch());
  EXPECT_EQ(count("spoon"), 3);
}

TEST_F(Boosters, AButtonDoesNothingWhileTheBoardIsBusy) {
  auto hint = view->hint();
  ASSERT_TRUE(hint);
  // The swap is not left to settle, so the click comes while the chips are still moving. It must
  // be ignored without turning touch off.
  ASSERT_TRUE(view->trySwap(hint->a, hint->b));
  arm(BoosterIds::kSpoon);
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_FALSE(armed("BoosterCut"));
  EXPECT_TRUE(view->touch());
}

// Opens the popup shown before a level, where the boosters are chosen.
struct Locker : Boosters {
  void open(int level) {
    Level::LoadLevel(g.w.engine, level);
    g.step(2);
    ASSERT_EQ(pages->currentPage(), "LevelSelectedPopup");
  }
  qv::GameObject& button(const char* id) { return g.obj(std::string("PreLevel ") + id); }
};

TEST_F(Locker, Level5sBoostersAreLockedOnLevel4AndExplainWhy) {
  // Progress is put past level 5, so the lock seen on level 4 comes from the level being opened
  // and not from how far the player has got.
  profile().current_level = 6;
  auto& bag = g.w.engine.service<m3::BoosterBag>();
  open(5);
  qv::GameObject& bombs = button(BoosterIds::kBombs);
  // The unlocked picture is kept to check at the end that going back to level 5 restores it.
  std::string picture = bombs.getInChildren<qv::UiImage>() ? part<qv::UiImage>("PreLevel bombs/Icon").texture : "";
  EXPECT_NE(picture, m3::boosterArt::kLocked);
  EXPECT_TRUE(bombs.get<qv::UiButton>()->interactable);
  EXPECT_FALSE(at("PreLevel bombs/LockText").activeSelf());
  EXPECT_TRUE(at("PreLevel bombs/Unselected").activeSelf());
  EXPECT_FALSE(at("PreLevel bombs/Selected").activeSelf());
  bombs.get<qv::UiButton>()->click();
  EXPECT_TRUE(bag.has("bombs"));
  EXPECT_TRUE(at("PreLevel bombs/Selected").activeSelf());
  EXPECT_FALSE(at("PreLevel bombs/Unselected").activeSelf());

  // Goes back to the map before opening level 4, so the popup is shown anew and its buttons look
  // at the new level.
  g.get<m3::Pages>("Pages").ShowPage("LevelList");
  g.step();
  open(4);
  EXPECT_EQ(part<qv::UiImage>("PreLevel bombs/Icon").texture, m3::boosterArt::kLocked);
  EXPECT_FALSE(bombs.get<qv::UiButton>()->interactable);
  EXPECT_FALSE(bag.has("bombs")) << "a booster chosen earlier leaves the bag";
  EXPECT_FALSE(at("PreLevel bombs/Selected").activeSelf());
  EXPECT_FALSE(at("PreLevel bombs/Unselected").activeSelf());
  EXPECT_TRUE(at("PreLevel bombs/LockText").activeSelf());
  EXPECT_EQ(part<qv::UiText>("PreLevel bombs/LockText").text, "Unlocks at level 5");
  bombs.get<qv::UiButton>()->click();
  EXPECT_FALSE(bag.has("bombs"));
  // Choosing a booster only puts it in the bag; the item is spent when a level starts. Choosing it
  // on level 5 and losing it on level 4 therefore costs nothing.
  EXPECT_EQ(count("bombs"), 1);

  g.get<m3::Pages>("Pages").ShowPage("LevelList");
  g.step();
  open(5);
  EXPECT_EQ(part<qv::UiImage>("PreLevel bombs/Icon").texture, picture);
  EXPECT_TRUE(bombs.get<qv::UiButton>()->interactable);
}

// Plays hinted moves until the level ends, noting the booster effects after each move has settled.
struct Portions : Boosters {
  void start(int level, const char* booster) {
    // The booster must be in the bag before the level starts, since the start is what takes it out
    // and spends the item.
    g.w.engine.service<m3::BoosterBag>().add(booster);
    g.w.engine.service<Match3Shared>().currentLevel = level;
    g.w.engine.service<Match3Shared>().session->StartCurrentLevel();
    g.step(2);
  }
};

TEST_F(Portions, PreLevelBombsComeInFourPairsAsTheMovesRunOut) {
  start(1, BoosterIds::kBombs);  // 20 moves
  EXPECT_EQ(count("bombs"), 0);
  EXPECT_FALSE(g.w.engine.service<m3::BoosterBag>().has("bombs")) << "spent once per level start";
  g.run(1.0);
  EXPECT_EQ(view->play()->boosterEvents(), 2);
  std::vector<std::pair<int, int>> seen;  // (moves left, effects)
  // A swap that costs no move is not noted. The extra second after settling gives a portion due at
  // the new move count time to arrive before the effects are read.
  while (view->play()->playing()) {
    auto hint = view->hint();
    ASSERT_TRUE(hint);
    int before = view->play()->movesLeft();
    view->trySwap(hint->a, hint->b);
    settle();
    g.run(1.0);
    if (view->play()->movesLeft() != before) seen.push_back({view->play()->movesLeft(), view->play()->boosterEvents()});
  }
  for (auto [left, effects] : seen) {
    // One pair comes at the start and one more at 14, 9 and 4 moves left. With 9 left that makes 1
    // + 1 + 1 + 0 = 3 pairs, or 6 effects; with 4 left it is 8.
    int pairs = 1 + (left <= 14) + (left <= 9) + (left <= 4);
    EXPECT_EQ(effects, 2 * pairs) << left << " moves left";
  }
  EXPECT_EQ(g.w.engine.scene()->find("SUBoosterBombs"), nullptr);
}

TEST_F(Portions, PreLevelLadybirdsComeOneATenthOfTheTimeApart) {
  profile().current_level = 13;
  start(13, BoosterIds::kLadybird);  // 60 seconds
  ASSERT_EQ(view->play()->level().limitation, m3::Limitation::Time);
  EXPECT_EQ(count("ladybird"), 0);
  g.run(1.0);
  EXPECT_EQ(view->play()->boosterEvents(), 1);
  // Time runs while the board is idle: each tenth of it brings one more.
  while (view->play()->playing() && view->play()->timeLeft() > 6.5f) {
    float left = view->play()->timeLeft();
    // One ladybird at the start and one for every 6 s gone: with 47 s left, 13 / 6 rounds down to
    // 2, so 3 are expected. The time is read before the 0.1 s run and the count after it, hence
    // the margin of one either way.
    int expected = 1 + static_cast<int>((60.0f - left) / 6.0f);
    g.run(0.1);
    int got = view->play()->boosterEvents();
    EXPECT_LE(got, expected + 1) << left << " s left";
    EXPECT_GE(got, expected - 1) << left << " s left";
  }
  if (view->play()->playing()) {
    // The loop stops just before the last portion, due at 6 s left. Eight seconds more pass that
    // point and the end of the level, and the total must stop at 10. A level that ended earlier
    // skips this check.
    g.run(8.0);
    EXPECT_EQ(view->play()->boosterEvents(), 10);
  }
  EXPECT_EQ(g.w.engine.scene()->find("SUBoosterLadybird"), nullptr);
}

}  // namespace
}  // namespace game
