// The game's board pieces on a real board: slot links and walls, chips moving between slots, the chip
// shadow, generator offsets, jelly layers, the background's stretch, the labels and a level's life.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/match3/dina_label.h"
#include "game/match3/iblock.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/slot.h"
#include "kits/match3/pages.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using m3::Side;

// Rows are written from the top down while y counts up from the bottom. The g row is therefore y
// 4, the block marked 1 stands at (2, 2), and the J in the fourth row is the jelly at (1, 1),
// which starts with two layers.
const char* kLevel = R"(size 5 5
colours 5
limit moves 7
target jelly
stars 10 20 30
grid
  g g g g g
  . . . . .
  . . 1 . .
  . J . . .
  . . . . .
)";

// Builds the pages, board, profile and session by hand instead of loading the game's scene, then
// starts level 1. The raw pointers point into that scene, so they hold only while it stays loaded.
struct BoardWorld : ::testing::Test {
  qv::test::TestWorld w;
  LevelSession* session = nullptr;
  ProfileAssistant* keeper = nullptr;
  m3::Pages* pages = nullptr;
  m3::LevelDesc level = *m3::parseLevel(kLevel).level;

  void SetUp() override {
    auto& shared = w.engine.service<Match3Shared>();
    // A clock that stands still lets the timer checks compare exact strings, since no time passes
    // between setting next_life_time and reading the label.
    shared.clock = WallClock::fixed(DateTime::make(2026, 12, 25, 12, 0, 0, DateKind::Utc), 0);
    w.engine.store().setInt(ProfileKeys::kFirstPass, 1);
    level.number = 1;
    shared.levels[1] = level;
    shared.currentLevel = 1;
    w.load("board", [this](qv::Scene& s) {
      qv::GameObject& canvas = s.create("Canvas");
      canvas.add<qv::Canvas>();
      qv::GameObject& p = s.create("Pages", &canvas);
      pages = &p.add<m3::Pages>();
      for (const char* name : {"LevelList", "Field", "YouWin", "YouLose", "LevelSelectedPopup", "NotEnoughLifes"}) {
        qv::GameObject& page = s.create(name, &p);
        page.setTag("Page");
        page.add<qv::UiRect>().stretch();
      }
      // Child 1 of Pages is "Field", the second name in the list above, so the board is shown with
      // that page. Reordering the names would put the board on another page.
      qv::GameObject& b = s.create("Board", p.transform().child(1) ? &p.transform().child(1)->gameObject() : &p);
      b.add<qv::UiRect>().sizeDelta = {250, 250};
      auto& view = b.add<m3::BoardView>();
      keeper = &s.create("ProfileAssistant").add<ProfileAssistant>();
      keeper->pages = qv::Ref<m3::Pages>(pages);
      session = &s.create("LevelSession").add<LevelSession>();
      session->pages = qv::Ref<m3::Pages>(pages);
      session->board = qv::Ref<m3::BoardView>(&view);
    });
    // The components get two steps to start before local_profile is used. The lives are set to 5
    // before the level starts, which is why the tests begin with 4.
    w.step(2);
    keeper->local_profile->SetItem("life", 5);
    session->StartCurrentLevel();
  }
  Slot* slot(int x, int y) { return Slot::GetSlot(w.engine, {x, y}); }
};

TEST_F(BoardWorld, StartingALevelSpendsALifeAndBuildsItsSlots) {
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 4);
  EXPECT_EQ(pages->currentPage(), "Field");
  EXPECT_EQ(w.engine.store().getString(ProfileKeys::kInventory), "life:4") << "the page shown saved the profile";
  ASSERT_NE(slot(0, 0), nullptr);
  // One slot for each cell of the 5 by 5 grid, the blocked one included.
  EXPECT_EQ(w.engine.service<Match3Shared>().slots.size(), 25u);
  EXPECT_TRUE(slot(2, 4)->generator);
  ASSERT_NE(slot(2, 2)->block, nullptr);
  EXPECT_EQ(slot(2, 2)->block->level, 1);
  EXPECT_TRUE(slot(2, 2)->block->CanBeCrushedByNearSlot());
  EXPECT_NE(slot(1, 1)->jelly, nullptr);
  EXPECT_EQ(slot(1, 1)->jelly->level, 2);
  EXPECT_EQ((*slot(1, 1))[Side::TopRight], slot(2, 2));
  EXPECT_EQ(slot(1, 0)->slotGravity.fallingDirection, Side::Top);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (x != 2 || y != 2) EXPECT_NE(slot(x, y)->chip(), nullptr) << x << "," << y;
}

// A wall cuts the link from both of its sides: Top on (2, 1) also takes Bottom from (2, 2). The
// diagonal to (3, 2) goes only when the second wall, on the right, closes the corner, and then it
// too is cut both ways.
TEST_F(BoardWorld, WallsCutTheirLinksAndCornersTheDiagonal) {
  Slot& s = *slot(2, 1);
  s.SetWall(Side::Top);
  EXPECT_EQ(s[Side::Top], nullptr);
  EXPECT_EQ((*slot(2, 2))[Side::Bottom], nullptr);
  EXPECT_EQ(s[Side::TopRight], slot(3, 2)) << "one wall leaves the diagonal";
  s.SetWall(Side::Right);
  EXPECT_EQ(s[Side::Right], nullptr);
  EXPECT_EQ((*slot(3, 1))[Side::Left], nullptr);
  EXPECT_EQ(s[Side::TopRight], nullptr);
  EXPECT_EQ((*slot(3, 2))[Side::BottomLeft], nullptr);
  EXPECT_FALSE(slot(3, 1)->wallMask[3]);
}

// Moving a chip has to keep three things in step: the slot's chip, the chip's link back to its
// slot, and its parent transform. The chip pushed out and the chip cleared with null both lose
// their back link, so neither can still claim a slot it has left.
TEST_F(BoardWorld, AChipSetIntoAnotherSlotLeavesItsOldOne) {
  Slot& a = *slot(0, 0);
  Slot& b = *slot(4, 0);
  m3::ChipView* chip = a.chip();
  m3::ChipView* old = b.chip();
  b.setChip(chip);
  EXPECT_EQ(a.chip(), nullptr);
  EXPECT_EQ(b.chip(), chip);
  EXPECT_EQ(chip->slot, &b.gameObject());
  EXPECT_EQ(chip->gameObject().transform().parent(), &b.gameObject().transform());
  EXPECT_EQ(old->slot, nullptr) << "the chip it held lost its link";
  b.setChip(nullptr);
  EXPECT_EQ(chip->slot, nullptr);
}

// The block at (2, 2) cuts off (2, 1), even though its column has a generator at the top. In
// column 0 the four chips above (0, 0) are removed, leaving the generator at (0, 4) as the only
// possible source.
TEST_F(BoardWorld, TheChipShadowSeesChipsAndGeneratorsUpTheColumn) {
  EXPECT_TRUE(slot(0, 0)->GetChipShadow()) << "a chip falls into it";
  EXPECT_FALSE(slot(2, 1)->GetChipShadow()) << "under the block nothing comes";
  for (int y = 1; y < 5; ++y) slot(0, y)->setChip(nullptr);
  EXPECT_TRUE(slot(0, 0)->GetChipShadow()) << "the generator at the top of the column";
}

// The jelly starts at level 2, so it takes two crushes. A weak pointer is taken first because the
// object goes with the last layer. The level is still read through the reference after that crush,
// so destruction must wait for the step, and either an expired pointer or a destroyed mark counts
// as gone.
TEST_F(BoardWorld, JellyLosesALayerPerCrushAndGoesWithTheLast) {
  Jelly& j = *slot(1, 1)->jelly;
  std::weak_ptr<qv::GameObject> obj = j.gameObject().weak();
  j.JellyCrush();
  EXPECT_EQ(j.level, 1);
  j.JellyCrush();
  EXPECT_EQ(j.level, 0);
  w.step(1);
  EXPECT_TRUE(obj.expired() || obj.lock()->isDestroyed());
}

TEST_F(BoardWorld, ABlastTakesTheBlockAndFreesItsSlotAndBranchesOnlyGiveWayToForce) {
  m3::BoardView& view = *session->board.get();
  // The two special chips are put straight into the board's model, so swapping them sets off the
  // blast whatever chips the level dealt.
  view.play()->board().place({0, 0}, m3::Chip{m3::ChipKind::RainbowHeart, -1});
  view.play()->board().place({1, 0}, m3::Chip{m3::ChipKind::ColourBomb, -1});
  ASSERT_TRUE(view.trySwap({0, 0}, {1, 0}));
  w.run(10);
  EXPECT_EQ(slot(2, 2)->block, nullptr);
  EXPECT_NE(slot(2, 2)->chip(), nullptr) << "chips fall into the freed slot";
  // This branch stands alone, outside the board's slots, so that only the argument of BlockCrush
  // decides: false leaves its level at 1, true takes it to 0.
  qv::GameObject& o = w.engine.scene()->create("Branch");
  Branch& branch = o.add<Branch>();
  branch.BlockCrush(false);
  EXPECT_EQ(branch.level, 1);
  branch.BlockCrush(true);
  EXPECT_EQ(branch.level, 0);
}

// Follows the life count through both endings: 5 becomes 4 at the start and 5 again on the win,
// then 4 at the second start, where the loss leaves it. The saved score must also survive the
// loss.
TEST_F(BoardWorld, AWonLevelGivesTheLifeBackAndALostOneKeepsItSpent) {
  m3::BoardView& view = *session->board.get();
  // Win: two rainbow hearts take both layers of the jelly.
  for (int i = 0; i < 2; ++i) {
    view.play()->board().place({0, 0}, m3::Chip{m3::ChipKind::RainbowHeart, -1});
    view.play()->board().place({1, 0}, m3::Chip{m3::ChipKind::ColourBomb, -1});
    ASSERT_TRUE(view.trySwap({0, 0}, {1, 0}));
    w.run(15);
  }
  EXPECT_EQ(pages->currentPage(), "YouWin");
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 5);
  EXPECT_EQ(w.engine.store().getInt(ProfileKeys::kFirstPass), 1);
  EXPECT_GT(keeper->local_profile->GetScore(1), 0);
  EXPECT_EQ(keeper->local_profile->current_level, 1) << "no level 2 registered";
  // Lose: a score level with one move and a first star out of reach.
  m3::LevelDesc& again = w.engine.service<Match3Shared>().levels[1];
  // The level is changed by reference in the shared table, so the next start picks it up. With one
  // move and a first star at 1000000 points, the single hinted move has to lose.
  again.limit = 1;
  again.target = m3::TargetKind::None;
  again.stars = {1000000, 2000000, 3000000};
  session->StartCurrentLevel();
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 4);
  int best = keeper->local_profile->GetScore(1);
  view.PlayHint();
  w.run(10);
  EXPECT_EQ(pages->currentPage(), "YouLose");
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 4);
  EXPECT_EQ(keeper->local_profile->GetScore(1), best);
}

// Both places of {l} are filled from one mask. With an unknown word among the masks nothing is
// rewritten: the text still says 4 after the lives drop to 3, so a label is never left half
// updated.
TEST_F(BoardWorld, LabelsFillEveryPlaceholderAndKeepTheirTextOnAnUnknownWord) {
  qv::GameObject& o = w.engine.scene()->create("Lives");
  auto& t = o.add<qv::UiText>("");
  auto& d = o.add<DinaLabel>();
  d.label = &t;
  d.text = "Lives: {l} ({l})";
  d.masks = {{"l", "LifesCount"}};
  d.UpdateLabel();
  EXPECT_EQ(t.text, "Lives: 4 (4)");
  d.masks.push_back({"x", "NoSuchWord"});
  keeper->local_profile->SetItem("life", 3);
  d.UpdateLabel();
  EXPECT_EQ(t.text, "Lives: 4 (4)");
  // The next-life timer: full, 90 s to go, or due.
  auto word = [&](const char* n) { return DinaLabel::words().at(n)(w.engine); };
  // The lookup above uses at(), which throws for a word that is not in the table. Adding or
  // removing a word means changing this count.
  EXPECT_EQ(DinaLabel::words().size(), 25u);
  keeper->local_profile->SetItem("life", 5);
  EXPECT_EQ(word("NextLifeTimer"), "Full");
  keeper->local_profile->SetItem("life", 4);
  DateTime now = w.engine.service<Match3Shared>().clock.nowLocal();
  keeper->local_profile->next_life_time = now.plusSeconds(90);
  EXPECT_EQ(word("NextLifeTimer"), "00:01:30");
  // 2 * 3600 + 90 is 7290 seconds, shown as 02:01:30. A time already past shows zeros rather than
  // a negative value.
  keeper->local_profile->next_life_time = now.plusSeconds(2 * 3600 + 90);
  EXPECT_EQ(word("NextLifeTimer"), "02:01:30") << "the hours stay";
  keeper->local_profile->next_life_time = now.plusSeconds(-5);
  EXPECT_EQ(word("NextLifeTimer"), "00:00:00");
  EXPECT_EQ(word("CurrentMoves"), "7");
  // Jellies are counted, not layers: the one at (1, 1) still has two.
  EXPECT_EQ(word("JellyCount"), "1");
  EXPECT_EQ(word("TargetModeName"), "Jelly");
}

TEST_F(BoardWorld, AGeneratorWaitsItsDelayBetweenChipsAndOnlyFillsAFreeSlot) {
  Slot& top = *slot(3, 4);
  auto* gen = top.gameObject().get<SlotGenerator>();
  ASSERT_NE(gen, nullptr);
  m3::Play& play = *session->play();
  EXPECT_TRUE(gen->Make(play).empty()) << "its slot holds a chip";
  m3::ChipView* held = top.chip();
  top.setChip(nullptr);
  // With the slot now empty, stamping the current time leaves the delay as the only reason to
  // refuse. After 0.2 s the chip comes, and making it restarts the wait.
  gen->lastTime = static_cast<float>(w.engine.time().time);
  EXPECT_TRUE(gen->Make(play).empty()) << "less than .15 s since the last chip";
  w.run(0.2);
  m3::Chip made = gen->Make(play);
  EXPECT_EQ(made.kind, m3::ChipKind::Plain);
  EXPECT_TRUE(gen->Make(play).empty()) << "the next one waits again";
  top.setChip(held);
}

// The offset is 0.4 against the direction of gravity on each axis it uses, so a diagonal gets the
// full 0.4 on both. Null gives no offset.
TEST(GeneratorOffsets, NewChipsEnterFromBehindAgainstGravity) {
  EXPECT_EQ(SlotGenerator::spawnOffset(Side::Bottom), glm::vec2(0.0f, 0.4f));
  EXPECT_EQ(SlotGenerator::spawnOffset(Side::Left), glm::vec2(0.4f, 0.0f));
  EXPECT_EQ(SlotGenerator::spawnOffset(Side::TopRight), glm::vec2(-0.4f, -0.4f));
  EXPECT_EQ(SlotGenerator::spawnOffset(Side::Null), glm::vec2(0.0f));
}

// The 1200 goes to one axis and the other stays 0. A 4:3 picture is narrower than 16:9 and grows
// in height, while 2:1 is wider and grows across.
TEST(Background, StretchesAcrossTheSidesOnlyWhenThePictureIsWider) {
  qv::UiRect r;
  FieldBackground::stretch(r, 4.0f / 3.0f, 16.0f / 9.0f);
  EXPECT_EQ(r.sizeDelta, glm::vec2(0.0f, 1200.0f)) << "600 above and 600 below";
  FieldBackground::stretch(r, 2.0f, 16.0f / 9.0f);
  EXPECT_EQ(r.sizeDelta, glm::vec2(1200.0f, 0.0f));
}

}  // namespace
}  // namespace game
