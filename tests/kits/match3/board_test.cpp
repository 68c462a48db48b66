// The board's rules: links and walls, the fill, moves, shapes and their bombs, blasts, blocks, jelly, gravity.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "kits/match3/board.h"
#include "tests/kits/match3/fixture.h"

namespace m3 {
namespace {

using test::background;
using test::count;

// Tests the match-three rules on small boards written as text, whose first row is the top one
// while y counts up from 0 at the bottom. A test typically lays a background without matches,
// places a few chips by hand and runs one stage: resolveStep crushes matches, gravityTick moves
// chips by one cell, settle runs on until the board is at rest, and finishMove does what follows a
// move. Results are read from the cells, the statistics and the queued events. takeEvents empties
// that queue, so it is called first where events from the setup would spoil a count.
Chip plain(int colour) { return Chip{ChipKind::Plain, static_cast<int8_t>(colour)}; }
// For chips that are not plain. Colourless bombs are given -1 as their colour. The cast is needed
// because braces refuse to narrow an int.
Chip of(ChipKind k, int colour = 0) { return Chip{k, static_cast<int8_t>(colour)}; }

// gtest builds a new fixture for each test, so each one starts from the same seed and gives the
// same board when run alone or with the rest.
struct BoardTest : ::testing::Test {
  qv::Random random{7};
};

// --- links and walls ---

TEST_F(BoardTest, WallsCutLinksBothWaysAndCornersCutTheDiagonal) {
  LevelDesc L = test::level(test::open(5, 5));
  Board b(L, random);
  const Cell& c = *b.cell({2, 2});
  b.setWall({2, 2}, Side::Top);
  EXPECT_EQ(b.near(c, Side::Top), nullptr);
  EXPECT_EQ(b.near(*b.cell({2, 3}), Side::Bottom), nullptr);
  // A diagonal needs both sides of its corner closed. Top alone leaves the top right open; once
  // Right is closed as well, the link is cut from both ends. The top left and bottom right touch
  // only one wall each and stay open.
  EXPECT_NE(b.near(c, Side::TopRight), nullptr) << "one wall leaves the diagonal";
  b.setWall({2, 2}, Side::Right);
  EXPECT_EQ(b.near(c, Side::Right), nullptr);
  EXPECT_EQ(b.near(*b.cell({3, 2}), Side::Left), nullptr);
  EXPECT_EQ(b.near(c, Side::TopRight), nullptr);
  EXPECT_EQ(b.near(*b.cell({3, 3}), Side::BottomLeft), nullptr);
  EXPECT_NE(b.near(c, Side::TopLeft), nullptr);
  EXPECT_NE(b.near(c, Side::BottomRight), nullptr);
  // The wall is stored on one cell only, so near has to look at both cells that share an edge to
  // cut the link in both directions.
  EXPECT_FALSE(b.cell({3, 2})->walls[3]) << "the neighbour's own walls stay as they were";
  // A wall also stops a swap across it.
  background(b);
  EXPECT_FALSE(b.canSwap({2, 2}, {3, 2}));
  EXPECT_TRUE(b.canSwap({2, 2}, {1, 2}));
}

TEST_F(BoardTest, HolesHaveNoLinksAndFeedNothing) {
  LevelDesc L = test::level(test::open(3, 3, "", "g g g\n. - .\n. . .\n"));
  Board b(L, random);
  EXPECT_EQ(b.cell({1, 1}), nullptr);
  EXPECT_EQ(b.near(*b.cell({1, 2}), Side::Bottom), nullptr);
  // falling names the side from which chips enter a cell; Null means that nothing feeds it from
  // straight above.
  EXPECT_EQ(b.cell({1, 0})->falling, Side::Null) << "nothing falls into the cell under a hole";
  EXPECT_EQ(b.cell({0, 0})->falling, Side::Top);
}

// --- the fill ---

TEST_F(BoardTest, FillLeavesNoMatchAndAMoveOnEverySeed) {
  // Three colours are the hardest case: the fewer there are, the more often a random chip
  // completes a line.
  for (int colours : {3, 4, 6}) {
    std::string t = test::open(8, 8);
    // Replaces exactly the 9 characters of "colours 6" in the default level text. If that text
    // changes, find returns npos and replace throws, so the test cannot quietly run with the wrong
    // number.
    t.replace(t.find("colours 6"), 9, "colours " + std::to_string(colours));
    LevelDesc L = test::level(t);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      qv::Random r(seed);
      Board b(L, r);
      EXPECT_FALSE(b.hasMatch()) << colours << " colours, seed " << seed;
      EXPECT_TRUE(b.findMove()) << colours << " colours, seed " << seed;
      for (const Cell& c : b.cells()) EXPECT_LT(c.chip.colour, colours);
    }
  }
}

// --- shapes and the bombs they make ---

struct Shape {
  // Becomes part of the gtest name through the lambda below, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<Coord> cells;
  ChipKind bomb;  // None: no bomb
};

class Shapes : public ::testing::TestWithParam<Shape> {};

TEST_P(Shapes, MakeTheirBomb) {
  LevelDesc L = test::level(test::open(7, 7));
  qv::Random r(3);
  Board b(L, r);
  background(b);
  // With no match in the background, whatever resolveStep crushes or makes comes from the placed
  // shape.
  ASSERT_FALSE(b.hasMatch());
  for (Coord c : GetParam().cells) b.place(c, plain(5));
  // Drops the events of the setup, so the counts below belong to the one resolveStep.
  b.takeEvents();
  ASSERT_TRUE(b.resolveStep());
  auto ev = b.takeEvents();
  int crushed = count(ev, EventKind::Crushed), made = count(ev, EventKind::BombMade);
  if (GetParam().bomb == ChipKind::None) {
    EXPECT_EQ(made, 0);
    EXPECT_EQ(crushed, static_cast<int>(GetParam().cells.size()));
    return;
  }
  // Asserted, not just expected, because the iterator found next is used without a check.
  ASSERT_EQ(made, 1);
  auto it = std::find_if(ev.begin(), ev.end(), [](const Event& e) { return e.kind == EventKind::BombMade; });
  EXPECT_EQ(it->chip.kind, GetParam().bomb) << chipKindName(it->chip.kind);
  EXPECT_EQ(b.cell(it->at)->chip.kind, GetParam().bomb) << "the bomb stays on the board";
  // Any cell of the shape will do here, as no chip was moved by a swap; the test with a swap pins
  // the exact cell.
  EXPECT_TRUE(std::find(GetParam().cells.begin(), GetParam().cells.end(), it->at) != GetParam().cells.end());
  // The cell that turns into the bomb still counts as collected: four in a row collects 4 although
  // one of them now holds the bomb.
  EXPECT_EQ(b.stats().collected[5], static_cast<int>(GetParam().cells.size()));
}

// The rows also settle which shape wins when several fit. five_and_cross holds a straight five and
// an upright three that meet at (3, 1), and gives UltraColour, not the ColourBomb of a plain five.
// el, tee and plus also have five cells, but no line longer than three, so they give a CrossBomb.
// square has no line of three at all and still counts as a match.
INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    ::testing::Values(
        Shape{"three", {{1, 1}, {2, 1}, {3, 1}}, ChipKind::None},
        Shape{"three_up", {{4, 1}, {4, 2}, {4, 3}}, ChipKind::None},
        Shape{"four", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, ChipKind::SimpleBomb},
        Shape{"four_up", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, ChipKind::SimpleBomb},
        Shape{"five", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, ChipKind::ColourBomb},
        Shape{"el", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}, ChipKind::CrossBomb},
        Shape{"tee", {{1, 3}, {2, 3}, {3, 3}, {2, 2}, {2, 1}}, ChipKind::CrossBomb},
        Shape{"plus", {{2, 1}, {2, 2}, {2, 3}, {1, 2}, {3, 2}}, ChipKind::CrossBomb},
        Shape{"five_and_cross", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {3, 2}, {3, 3}}, ChipKind::UltraColour},
        Shape{"square", {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, ChipKind::Ladybird}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, ASwapsBombLandsWhereTheMovedChipWent) {
  LevelDesc L = test::level(test::open(7, 7));
  Board b(L, random);
  background(b);
  // Four in row 1 once (4,2) comes down into (4,1).
  for (int x : {1, 2, 3}) b.place({x, 1}, plain(5));
  b.place({4, 2}, plain(5));
  ASSERT_TRUE(b.swap({4, 2}, {4, 1}));
  b.takeEvents();
  ASSERT_TRUE(b.resolveStep());
  // Each of the four cells lies in the line, but the bomb must be at (4, 1), where the swapped
  // chip ended up.
  EXPECT_EQ(b.cell({4, 1})->chip.kind, ChipKind::SimpleBomb);
}

// --- swaps ---

TEST_F(BoardTest, AnInvalidSwapBouncesBackAndChangesNothing) {
  LevelDesc L = test::level(test::open(6, 6));
  Board b(L, random);
  background(b);
  b.takeEvents();
  // A copy, because the board's own cells may change during the swap.
  std::vector<Cell> before = b.cells();
  EXPECT_FALSE(b.isValidMove({1, 1}, {2, 1}));
  EXPECT_FALSE(b.swap({1, 1}, {2, 1}));
  auto ev = b.takeEvents();
  ASSERT_EQ(ev.size(), 2u);
  // A refused swap between neighbours still reports the move and its return, in that order, but is
  // not counted in the swaps.
  EXPECT_EQ(ev[0].kind, EventKind::Swapped);
  EXPECT_EQ(ev[1].kind, EventKind::SwapBack);
  // Compares ids, not colours: two chips of the same colour left in each other's place would pass
  // a colour check.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(b.cells()[i].chip.id, before[i].chip.id);
  EXPECT_EQ(b.stats().swaps, 0);
  // Not neighbours, or off the board: not even a try.
  EXPECT_FALSE(b.swap({1, 1}, {3, 1}));
  // (2, 2) touches (1, 1) only at a corner, and in the next line x = 6 is past the last column of
  // a board six wide.
  EXPECT_FALSE(b.swap({1, 1}, {2, 2}));
  EXPECT_FALSE(b.swap({5, 5}, {6, 5}));
  EXPECT_TRUE(b.takeEvents().empty());
}

TEST_F(BoardTest, ColourlessBombsAreAlwaysAMove) {
  LevelDesc L = test::level(test::open(6, 6));
  Board b(L, random);
  background(b);
  // Colour -1 cannot complete a line, so the swap below is valid only because of the kind of chip.
  b.place({2, 2}, of(ChipKind::ColourBomb, -1));
  int colour = b.cell({3, 2})->chip.colour;
  int before = 0;
  // Counted before the swap, as the chips are gone afterwards. The bomb itself is not Plain and
  // stays out of the count.
  for (const Cell& c : b.cells()) before += c.chip.kind == ChipKind::Plain && c.chip.colour == colour;
  // The swap itself sets the bomb off: the chips are gone without any call to resolveStep.
  ASSERT_TRUE(b.swap({2, 2}, {3, 2}));
  for (const Cell& c : b.cells()) EXPECT_FALSE(c.chip.kind == ChipKind::Plain && c.chip.colour == colour);
  EXPECT_EQ(b.stats().collected[static_cast<size_t>(colour)], before);
  // The swap moved the ordinary chip here, and it has the colour being cleared, so it goes too.
  EXPECT_EQ(b.cell({2, 2})->chip.kind, ChipKind::None);
}

TEST_F(BoardTest, TwoColourBombsMakeARainbowHeartThatClearsTheBoard) {
  // The 1 puts a block at (3, 3) and the j puts jelly at (2, 1), so clearing the board has to take
  // these as well as the chips.
  LevelDesc L = test::level(test::open(6, 6, "", "g g g g g g\n. . . . . .\n. . . 1 . .\n. . . . . .\n. . j . . .\n. . . . . .\n"));
  Board b(L, random);
  background(b);
  b.place({0, 0}, of(ChipKind::ColourBomb, -1));
  // The partner is an UltraColour, so the rainbow heart must also come from a mixed pair of
  // colourless bombs.
  b.place({1, 0}, of(ChipKind::UltraColour, -1));
  b.takeEvents();
  ASSERT_TRUE(b.swap({0, 0}, {1, 0}));
  auto ev = b.takeEvents();
  EXPECT_TRUE(std::any_of(ev.begin(), ev.end(), [](const Event& e) {
    return e.kind == EventKind::BombFired && e.chip.kind == ChipKind::RainbowHeart;
  }));
  for (const Cell& c : b.cells()) EXPECT_TRUE(c.chip.empty()) << c.coord.x << "," << c.coord.y;
  EXPECT_EQ(b.stats().blocksLeft, 0);
  EXPECT_EQ(b.stats().jellyLeft, 0);
}

TEST_F(BoardTest, BlastsReachTheirAreaAndSetOffOtherBombs) {
  LevelDesc L = test::level(test::open(7, 7));
  {
    Board b(L, random);
    background(b);
    b.place({3, 3}, of(ChipKind::SimpleBomb, 1));
    b.blastCell({3, 3});
    int empty = 0;
    for (const Cell& c : b.cells()) empty += c.chip.empty();
    // Exactly 9 empty cells means nothing outside the square was hit; the loop below proves that
    // the 9 are the right ones.
    EXPECT_EQ(empty, 9);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) EXPECT_TRUE(b.cell({3 + dx, 3 + dy})->chip.empty());
  }
  {
    Board b(L, random);
    background(b);
    b.place({3, 3}, of(ChipKind::CrossBomb, 1));
    b.place({0, 3}, of(ChipKind::SimpleBomb, 2));  // in the cross's row: it goes off too
    b.blastCell({3, 3});
    for (int x = 0; x < 7; ++x) EXPECT_TRUE(b.cell({x, 3})->chip.empty());
    for (int y = 0; y < 7; ++y) EXPECT_TRUE(b.cell({3, y})->chip.empty());
    EXPECT_TRUE(b.cell({1, 4})->chip.empty()) << "the simple bomb's square";
    // Outside both blasts. The cross takes row 3 and column 3, and the simple bomb at (0, 3) takes
    // x up to 1 and y from 2 to 4, as the board's edge cuts off the rest of its square.
    EXPECT_FALSE(b.cell({2, 5})->chip.empty());
    EXPECT_EQ(b.stats().bombsFired, 2);
  }
  {
    Board b(L, random);
    background(b);
    b.place({3, 3}, of(ChipKind::Ladybird, 1));
    b.takeEvents();
    b.blastCell({3, 3});
    // events reads the queue without emptying it. One ladybird sends out three flights.
    EXPECT_EQ(count(b.events(), EventKind::LadybirdFlew), 3);
  }
}

// --- blocks, jelly, stones ---

TEST_F(BoardTest, BlocksGiveWayToMatchesBesideThemBranchesOnlyToBlasts) {
  LevelDesc L = test::level(test::open(6, 6, "", "g g g g g g\n. . . . . .\n. . . . . .\n. 2 r . . .\n. . . . . .\n. . . . . .\n"));
  Board b(L, random);
  background(b);
  // A line of three right under the block (1,2) and the branch (2,2).
  for (int x : {1, 2, 3}) b.place({x, 1}, plain(5));
  ASSERT_TRUE(b.resolveStep());
  // The block started at level 2 and loses one to the match below it. The branch lies beside the
  // same match and is untouched.
  EXPECT_EQ(b.cell({1, 2})->blockLevel, 1);
  EXPECT_EQ(b.cell({2, 2})->block, BlockKind::Branch);
  b.blastCell({2, 2});
  EXPECT_EQ(b.cell({2, 2})->block, BlockKind::None);
  EXPECT_EQ(b.cell({1, 2})->blockLevel, 1) << "a blast hits only its own cells";
  // The second hit takes the last level, and the block is gone.
  b.blastCell({1, 2});
  EXPECT_EQ(b.cell({1, 2})->block, BlockKind::None);
  EXPECT_EQ(b.stats().blocksLeft, 0);
}

TEST_F(BoardTest, TwoLayerJellyNeedsTwoCrushesAndOneMatchTakesOneLayer) {
  LevelDesc L = test::level(test::open(6, 6, "", "g g g g g g\n. . . . . .\n. . . . . .\n. . . . . .\n. . J . . .\n. . . . . .\n"));
  Board b(L, random);
  background(b);
  // A line of three over it takes one layer.
  for (Coord c : {Coord{1, 1}, Coord{2, 1}, Coord{3, 1}}) b.place(c, plain(5));
  ASSERT_TRUE(b.resolveStep());
  EXPECT_EQ(b.cell({2, 1})->jelly, 1);
  EXPECT_EQ(b.stats().jellyLeft, 1);
  // The match emptied this cell and no gravity has run since, so a chip is put back for the blast
  // to crush.
  b.place({2, 1}, plain(0));
  b.blastCell({2, 1});
  EXPECT_EQ(b.cell({2, 1})->jelly, 0);
  EXPECT_EQ(b.stats().jellyLeft, 0);
}

TEST_F(BoardTest, StonesAreCrushedBesideAMatchButNeverMatch) {
  LevelDesc L = test::level(test::open(6, 6));
  Board b(L, random);
  background(b);
  b.place({1, 2}, of(ChipKind::Stone));
  b.place({2, 2}, of(ChipKind::Stone));
  b.place({3, 2}, of(ChipKind::Stone));
  // The three stones lie in a row and share the default colour 0, so only their kind keeps them
  // from matching.
  EXPECT_FALSE(b.hasMatch());
  // The line covers (0, 1) to (2, 1). The stones at (1, 2) and (2, 2) lie directly above it, while
  // the one at (3, 2) touches it only at a corner.
  for (int x : {0, 1, 2}) b.place({x, 1}, plain(5));
  ASSERT_TRUE(b.resolveStep());
  EXPECT_TRUE(b.cell({1, 2})->chip.empty());
  EXPECT_TRUE(b.cell({2, 2})->chip.empty());
  EXPECT_EQ(b.cell({3, 2})->chip.kind, ChipKind::Stone) << "not beside the match";
}

// --- gravity ---

TEST_F(BoardTest, ChipsFallRefillAndSettleWithNoMatchLeft) {
  LevelDesc L = test::level(test::open(6, 6));
  Board b(L, random);
  background(b);
  // The chip is followed by its id, since another chip could have the same colour.
  uint32_t above = b.cell({2, 2})->chip.id;
  for (int x : {1, 2, 3}) b.place({x, 1}, plain(5));
  ASSERT_TRUE(b.resolveStep());
  b.takeEvents();
  ASSERT_TRUE(b.gravityTick());
  EXPECT_EQ(b.cell({2, 1})->chip.id, above) << "one cell a tick";
  // New chips come in at random and may form matches of their own, so settling has to go on until
  // none is left.
  b.settle();
  for (const Cell& c : b.cells()) EXPECT_FALSE(c.chip.empty());
  EXPECT_FALSE(b.hasMatch());
  EXPECT_TRUE(b.still());
}

TEST_F(BoardTest, SidewaysGravityAndTeleportsCarryChips) {
  // Gravity right in the top row; the bottom row is fed only by a teleport from the top right corner.
  LevelDesc L = test::level(test::open(4, 3, "teleport 3 2 0 0\n", "g> .> .> .>\n- - - -\n. . . .\n"));
  Board b(L, random);
  EXPECT_TRUE(b.cell({0, 0})->teleportTarget);
  // Empties both ends of the teleport: the corner, so that the chip at (2, 2) has somewhere to go,
  // and the target, so that there is something to feed.
  b.place({3, 2}, {});
  b.place({0, 0}, {});
  uint32_t moving = b.cell({2, 2})->chip.id;
  b.takeEvents();
  b.gravityTick();
  EXPECT_EQ(b.cell({3, 2})->chip.id, moving) << "the chip fell to the right";
  b.settle();
  EXPECT_FALSE(b.cell({0, 0})->chip.empty()) << "the teleport fed the lower row";
  auto ev = b.takeEvents();
  EXPECT_GE(count(ev, EventKind::Teleported), 1);
}

TEST_F(BoardTest, ChipsSlideDiagonallyOnlyIntoCellsNothingFallsInto) {
  // A block in the middle column: the cell under it is fed by nobody, so a chip beside slides in.
  LevelDesc L = test::level(test::open(3, 4, "", "g g g\n. 1 .\n. . .\n. . .\n"));
  Board b(L, random);
  const Cell& under = *b.cell({1, 1});
  // The block holds back whatever is above it, so this cell is not in shadow and a chip may come
  // in from the side.
  EXPECT_FALSE(b.chipShadow(under));
  EXPECT_TRUE(b.chipShadow(*b.cell({0, 1}))) << "a chip above it";
  b.place({1, 1}, {});
  b.gravityTick();
  // The block shuts off the way from above, so whatever fills the cell within this one tick must
  // have slid in diagonally.
  EXPECT_FALSE(b.cell({1, 1})->chip.empty());
  // In a plain column, an empty cell with chips or a generator above is in shadow: nothing slides in.
  LevelDesc open = test::level(test::open(3, 4));
  Board c(open, random);
  c.place({1, 0}, {});
  EXPECT_TRUE(c.chipShadow(*c.cell({1, 0})));
  // With the whole column empty no chip is left above the cell, yet the generator alone still
  // keeps it in shadow.
  for (int y = 0; y < 4; ++y) c.place({1, y}, {});
  EXPECT_TRUE(c.chipShadow(*c.cell({1, 0}))) << "the generator at the top";
}

TEST_F(BoardTest, SugarDropsLeaveAtTheirExit) {
  // The x marks the exit at (1, 0), the bottom of the middle column.
  LevelDesc L = test::level(test::open(3, 3, "", "g g g\n. . .\n. x .\n"));
  Board b(L, random);
  b.place({1, 1}, of(ChipKind::SugarDrop));
  // Clears the exit, so that the sugar drop above has room to fall into it.
  b.place({1, 0}, {});
  EXPECT_EQ(b.stats().sugarOnBoard, 1);
  b.blastCell({1, 1});
  EXPECT_EQ(b.cell({1, 1})->chip.kind, ChipKind::SugarDrop) << "blasts do not crush sugar";
  b.gravityTick();
  EXPECT_EQ(b.cell({1, 0})->chip.kind, ChipKind::SugarDrop);
  // Reaching the exit and leaving the board take separate ticks: the first moved the drop onto the
  // exit, this one collects it.
  b.gravityTick();
  EXPECT_EQ(b.stats().sugarCollected, 1);
  EXPECT_EQ(b.stats().sugarOnBoard, 0);
}

TEST_F(BoardTest, WeedsGrowWhenNoneWasCrushed) {
  LevelDesc L = test::level(test::open(4, 4, "", "g g g g\n. . . .\n. . . .\nw . . .\n"));
  Board b(L, random);
  background(b);
  // The move ends without a crushed weed, so the single weed at (0, 0) spreads to one more cell.
  b.finishMove();
  int weeds = 0;
  for (const Cell& c : b.cells()) weeds += c.block == BlockKind::Weed;
  EXPECT_EQ(weeds, 2);
}

TEST_F(BoardTest, ReshuffleFindsAMoveWithoutAMatch) {
  LevelDesc L = test::level(test::open(6, 6));
  Board b(L, random);
  background(b);  // the background has no move at all
  ASSERT_FALSE(b.findMove());
  std::multiset<int> before;
  for (const Cell& c : b.cells()) before.insert(c.chip.colour);
  // With no move left, finishMove has to reshuffle. The new layout must offer a move but hold no
  // finished match.
  b.finishMove();
  EXPECT_TRUE(b.findMove());
  EXPECT_FALSE(b.hasMatch());
  EXPECT_EQ(count(b.events(), EventKind::Reshuffled), 1);
}

// --- the generator rule ---

TEST(SpawnRule, SugarDropsComeWhenNoneIsOnTheBoardOrTheLimitRunsLow) {
  LevelDesc L;
  L.target = TargetKind::SugarDrop;
  L.sugarDrops = 3;
  EXPECT_TRUE(SpawnRule::wantsSugar(L, 3, 0, 1.0f));
  // Two of three drops are still to be made, which puts the threshold at 0.8. 0.81 lies above it
  // and is refused, while exactly 0.8 already counts as running low.
  EXPECT_FALSE(SpawnRule::wantsSugar(L, 2, 1, 0.81f));
  EXPECT_TRUE(SpawnRule::wantsSugar(L, 2, 1, 0.8f));  // 2 x .6 / 3 + .4
  EXPECT_FALSE(SpawnRule::wantsSugar(L, 0, 0, 0.0f)) << "none left to make";
  // Same arguments as the first call, so only the level's target makes the difference.
  L.target = TargetKind::Jelly;
  EXPECT_FALSE(SpawnRule::wantsSugar(L, 3, 0, 1.0f));
}

TEST(SpawnRule, StonePortionSetsTheShareOfStones) {
  LevelDesc L = test::level(test::open(4, 4, "stones 0.1\n"));
  qv::Random r(11);
  Board b(L, r);
  int drops = 0, stones = 0;
  for (int i = 0; i < 5000; ++i) stones += SpawnRule::decide(b, drops, 1.0f).kind == ChipKind::Stone;
  // A share of 0.1 in 5000 draws has a standard deviation of about 0.004, so a margin of 0.02 is
  // over four deviations wide and still catches a wrong share.
  EXPECT_NEAR(stones / 5000.0, 0.1, 0.02);
}

}  // namespace
}  // namespace m3
