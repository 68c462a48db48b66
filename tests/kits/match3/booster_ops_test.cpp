// The board's booster operations: what the spoon takes and leaves, a bomb put on a plain chip, and a
// ladybird from above going where the target is.
#include <gtest/gtest.h>

#include "kits/match3/board.h"
#include "tests/kits/match3/fixture.h"

namespace m3 {
namespace {

using test::background;
using test::count;

// Top row first: generators; two-layer jelly, a two-layer block, a branch; one-layer jelly.
constexpr const char* kGrid = "g g g g\nJ 2 r .\n. j . .\n. . . .\n";

// The declaration order matters: members are built top to bottom, and b's constructor takes both
// level and random. SetUp then replaces the random fill, so a block-free cell has a known colour,
// (x + 2y) mod 5: (3, 0) gets 3 and (3, 1) gets 0. Cells with a block or branch keep what they
// were filled with.
struct BoosterOps : ::testing::Test {
  qv::Random random{3};
  LevelDesc level = test::level(test::open(4, 4, "", kGrid));
  Board b{level, random};
  void SetUp() override { background(b); }
};

TEST_F(BoosterOps, TheSpoonTakesOneLayerOfWhatItFindsAndLeavesSugarAndBranches) {
  struct Case {
    const char* name;
    Coord at;
    Chip chip;  // put there first (none: as filled)
    // What spoonAt() must return for this cell.
    bool accepted;
    // Levels left in the cell afterwards, not the amount taken.
    int jellyAfter, blockAfter;
    bool crushed;  // the chip went
  };
  // Coordinates count rows from the bottom, so {0, 2} is the J on the second text line of kGrid.
  // Its jelly goes from 2 to 1 and its chip goes as well, while the block at {1, 2} only drops
  // from 2 to 1.
  const Case cases[] = {
      {"two_layer_jelly", {0, 2}, {}, true, 1, 0, true},
      {"block", {1, 2}, {}, true, 0, 1, false},
      {"branch_holds", {2, 2}, {}, true, 0, 1, false},
      {"plain_chip", {3, 0}, {}, true, 0, 0, true},
      {"stone", {3, 1}, Chip{ChipKind::Stone}, true, 0, 0, true},
      {"sugar_drop", {2, 0}, Chip{ChipKind::SugarDrop}, false, 0, 0, false},
      {"outside", {7, 7}, {}, false, 0, 0, false},
  };
  // Each row gets its own board from the same seed, so no row sees the damage done by an earlier
  // one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv::Random r{3};
    Board fresh(level, r);
    background(fresh);
    // This must follow background(), which would paint over the placed chip.
    if (c.chip) fresh.place(c.at, c.chip);
    // Drains whatever the setup queued, so the event count below covers spoonAt() alone.
    fresh.takeEvents();
    const Cell* before = fresh.cell(c.at);
    // The id is copied out before the spoon acts, because the cell itself may change. Comparing
    // ids also catches a chip swapped for another of the same colour.
    uint32_t id = before ? before->chip.id : 0;
    int score = fresh.stats().score;
    EXPECT_EQ(fresh.spoonAt(c.at), c.accepted);
    const Cell* after = fresh.cell(c.at);
    // With no cell to look at, as for {7, 7}, the refusal is all the row can check.
    if (!after) continue;
    EXPECT_EQ(after->jelly, c.jellyAfter);
    EXPECT_EQ(after->blockLevel, c.blockAfter);
    // The cell is read without a settle() in between, so a crushed chip shows as a gap and not as
    // its replacement.
    if (c.crushed) EXPECT_TRUE(after->chip.empty());
    else EXPECT_EQ(after->chip.id, id) << "the chip stays";
    if (!c.accepted) EXPECT_EQ(fresh.takeEvents().size(), 0u) << "a refused spoon changes nothing";
    if (c.crushed) EXPECT_GT(fresh.stats().score, score);
  }
}

// The checked cell (2, 1) is a diagonal neighbour of (3, 0), so a blast along the row and column
// alone would not pass.
TEST_F(BoosterOps, TheSpoonOnABombSetsItOff) {
  b.place({3, 0}, Chip{ChipKind::SimpleBomb, 1});
  b.takeEvents();
  EXPECT_TRUE(b.spoonAt({3, 0}));
  auto events = b.takeEvents();
  EXPECT_EQ(count(events, EventKind::BombFired), 1);
  EXPECT_TRUE(b.cell({2, 1})->chip.empty()) << "its square is crushed";
}

TEST_F(BoosterOps, ABombGoesOnAPlainChipOnlyAndKeepsItsColour) {
  int colour = b.cell({3, 0})->chip.colour;
  EXPECT_TRUE(b.putBomb({3, 0}, ChipKind::CrossBomb));
  EXPECT_EQ(b.cell({3, 0})->chip.kind, ChipKind::CrossBomb);
  EXPECT_EQ(b.cell({3, 0})->chip.colour, colour);
  EXPECT_EQ(count(b.takeEvents(), EventKind::BombMade), 1);
  // Refused because of the cross bomb put there above; the refusals that follow each have a
  // different cause.
  EXPECT_FALSE(b.putBomb({3, 0}, ChipKind::SimpleBomb)) << "already a bomb";
  EXPECT_FALSE(b.putBomb({1, 2}, ChipKind::SimpleBomb)) << "a block";
  EXPECT_FALSE(b.putBomb({3, 1}, ChipKind::Plain)) << "not a bomb kind";
  // The cell is the one just refused for the kind asked; with a stone in it, a proper bomb kind is
  // refused too.
  b.place({3, 1}, Chip{ChipKind::Stone});
  EXPECT_FALSE(b.putBomb({3, 1}, ChipKind::SimpleBomb));

  // The board picks the cell, so the test follows the returned coordinate instead of expecting a
  // fixed one.
  std::optional<Coord> at = b.putBombAnywhere(ChipKind::SimpleBomb);
  ASSERT_TRUE(at);
  EXPECT_EQ(b.cell(*at)->chip.kind, ChipKind::SimpleBomb);
  // With no plain chip left there is nowhere to put one.
  for (const Cell& c : b.cells())
    if (c.present && c.block == BlockKind::None) b.place(c.coord, Chip{ChipKind::Stone});
  // The stones also replaced both bombs. The loop left out (1, 2) and (2, 2), so this refusal
  // shows that neither the block nor the branch cell counts as a place for a bomb.
  EXPECT_FALSE(b.putBombAnywhere(ChipKind::SimpleBomb));
}

TEST_F(BoosterOps, ALadybirdFromAboveGoesWhereTheTargetIs) {
  // Blocks and jelly under a chip rank first.
  for (int i = 0; i < 3; ++i) {
    // Without this, events from the previous round's settle() would come first and front() would
    // not be the flight.
    b.takeEvents();
    std::optional<Coord> at = b.ladybirdFromAbove();
    ASSERT_TRUE(at);
    auto events = b.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, EventKind::LadybirdFlew);
    // The board is 4 high with its top row at y = 3, so the flight starts at y = 6.
    EXPECT_EQ(events.front().from.y, b.height() + 2) << "it comes from above the board";
    bool targetCell = (*at == Coord{0, 2}) || (*at == Coord{1, 2}) || (*at == Coord{2, 2}) || (*at == Coord{1, 1});
    EXPECT_TRUE(targetCell) << at->x << "," << at->y;
    b.settle();
  }
}

}  // namespace
}  // namespace m3
