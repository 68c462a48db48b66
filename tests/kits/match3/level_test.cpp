// The level text form: what a level says, and faults reported by line without crashing.
#include <gtest/gtest.h>

#include "kits/match3/level.h"
#include "tests/kits/match3/fixture.h"

namespace m3 {
namespace {

// Width and height differ, so mixing them up would show. Marks combine within one cell: gj is a
// generator over jelly, a< a coloured chip with gravity to the left, wx a weed on a sugar exit.
const char* kGood = R"(level 7   # a comment
location 2
size 4 3
colours 4
limit time 90
target colour 0:12 3:5
stars 100 200 300
stones 0.25
wall 1 0 top right
teleport 0 2 3 0
grid
  g gj g< -
  . J 2 r
  s a< wx .
)";

// Grid lines run downwards while y runs upwards: in this 3-row level the first line is y = 2 and
// the last is y = 0.
TEST(LevelText, ReadsEveryField) {
  ParseResult r = parseLevel(kGood);
  // Has to be an ASSERT, since the next line dereferences the optional.
  ASSERT_TRUE(r.level) << r.error;
  const LevelDesc& L = *r.level;
  EXPECT_EQ(L.number, 7);
  EXPECT_EQ(L.location, 2);
  EXPECT_EQ(L.width, 4);
  EXPECT_EQ(L.height, 3);
  EXPECT_EQ(L.colours, 4);
  EXPECT_EQ(L.limitation, Limitation::Time);
  EXPECT_EQ(L.limit, 90);
  EXPECT_EQ(L.target, TargetKind::Color);
  EXPECT_EQ(L.colourTargets[0], 12);
  EXPECT_EQ(L.colourTargets[3], 5);
  // Colour 1 is not named in the target line, so its count stays 0.
  EXPECT_EQ(L.colourTargets[1], 0);
  EXPECT_EQ(L.stars, (std::array<int, 3>{100, 200, 300}));
  EXPECT_FLOAT_EQ(L.stonePortion, 0.25f);
  // The first grid line is the top row (y = 2).
  EXPECT_TRUE(L.at({0, 2}).generator);
  EXPECT_EQ(L.at({1, 2}).jellyLevel, 1);
  EXPECT_EQ(L.at({2, 2}).gravity, Side::Left);
  EXPECT_FALSE(L.at({3, 2}).present);
  EXPECT_EQ(L.at({1, 1}).jellyLevel, 2);
  EXPECT_EQ(L.at({2, 1}).block, BlockKind::Block);
  EXPECT_EQ(L.at({2, 1}).blockLevel, 2);
  EXPECT_EQ(L.at({3, 1}).block, BlockKind::Branch);
  EXPECT_EQ(L.at({0, 0}).chip.kind, ChipKind::Stone);
  EXPECT_EQ(L.at({1, 0}).chip.kind, ChipKind::Plain);
  EXPECT_EQ(L.at({1, 0}).gravity, Side::Left);
  EXPECT_EQ(L.at({2, 0}).block, BlockKind::Weed);
  EXPECT_TRUE(L.at({2, 0}).sugarDropExit);
  EXPECT_TRUE(L.at({1, 0}).walls[0]);  // top
  EXPECT_TRUE(L.at({1, 0}).walls[2]);  // right
  // The wall line names two sides only; a side it leaves out must stay open.
  EXPECT_FALSE(L.at({1, 0}).walls[1]);
  ASSERT_TRUE(L.at({0, 2}).teleport);
  EXPECT_EQ(*L.at({0, 2}).teleport, (Coord{3, 0}));
  // Counts cells, not layers: gj and J make 2 slots, though they hold 3 layers together.
  EXPECT_EQ(L.jellySlots(), 2);
  // Only the cell marked 2 counts here; the branch and the weed are block kinds of their own and
  // are left out.
  EXPECT_EQ(L.blockSlots(), 1);
  // The deepest jelly of a single cell, here the J.
  EXPECT_EQ(L.maxJelly(), 2);
  EXPECT_TRUE(L.hasWalls());
  EXPECT_TRUE(L.hasTeleports());
}

// One faulty text and a fragment its message must contain.
struct Bad {
  std::string text;
  std::string error;  // a part of the message
};

class LevelTextFaults : public ::testing::TestWithParam<Bad> {};

// The fragment is searched for anywhere in the message, so the line number is checked only in rows
// that spell it out.
TEST_P(LevelTextFaults, AreReportedWithTheirLine) {
  ParseResult r = parseLevel(GetParam().text);
  EXPECT_FALSE(r.level);
  EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

const std::string kHead = "size 3 3\ncolours 3\nlimit moves 5\ntarget none\nstars 1 2 3\n";
// Valid together with kHead, so a row that uses both fails only for the line it puts between them.
const std::string kGrid = "grid\ng g g\n. . .\n. . .\n";

// Many rows are also incomplete levels, yet expect the message about their own line, so line
// faults must be reported before checks on the whole level. The 20-digit limit overflows even a
// 64-bit integer. nan needs a row of its own because its comparisons are all false, so a plain
// test for too small or too large lets it through. In the first circle (0, 1) falls right and (1,
// 1) falls left, so a chip would go back and forth for good.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelTextFaults,
    ::testing::Values(Bad{"", "a level needs size and grid"},
                      Bad{"size 2 3\n", "line 1: size takes a width and a height"},
                      Bad{"size 13 3\n", "each 3..12"},
                      Bad{"size 3 3\nsize 3 3\n", "line 2: size given twice"},
                      Bad{"colours 7\n", "colours takes 3..6"},
                      Bad{"limit moves 0\n", "the limit is 1..999"},
                      Bad{"limit jumps 3\n", "limit takes"},
                      Bad{"limit moves 99999999999999999999\n", "the limit is"},
                      Bad{"stars 3 2 1\n", "star scores must rise"},
                      Bad{"stones 1.5\n", "stones takes a portion"},
                      Bad{"stones nan\n", "stones takes a portion"},
                      Bad{"target colour 7:3\n", "a colour target is C:N"},
                      Bad{"target colour 1:3 1:4\n", "colour 1 given twice"},
                      Bad{"target sugar\n", "target sugar takes a count"},
                      Bad{"target gold\n", "unknown target"},
                      Bad{"fly 3\n", "unknown word 'fly'"},
                      Bad{"grid\n", "grid before size"},
                      Bad{kHead + "grid\ng g g\n. .\n", "line 8: a grid row needs 3 cells"},
                      Bad{kHead + "grid\ng g g\n. . .\n", "the grid ends early"},
                      Bad{kHead + "grid\ng g g\n. z .\n. . .\n", "unknown cell letter 'z'"},
                      Bad{kHead + "grid\ng g g\n. f .\n. . .\n", "chip colour 'f' is not in play"},
                      Bad{kHead + "grid\ng g g\n. 1a .\n. . .\n", "holds no chip"},
                      Bad{kHead + "grid\n. . .\n. . .\n. . .\n", "needs a generator"},
                      Bad{kHead + "wall 5 0 top\n" + kGrid, "a cell is X Y inside the grid"},
                      Bad{kHead + "wall 0 0 up\n" + kGrid, "a wall side is"},
                      Bad{kHead + "teleport 0 0 0 0\n" + kGrid, "another cell"},
                      Bad{kHead + "teleport 0 0 1\n" + kGrid, "teleport takes"},
                      Bad{kHead + "teleport 0 0 1 0\nteleport 1 0 2 0\n" + kGrid, "teleports do not chain"},
                      Bad{kHead + "grid\ng g g\n.> .< .\n. . .\n", "gravity runs in a circle"},
                      Bad{kHead + "teleport 1 1 1 2\ngrid\ng g g\n. ^ .\n. . .\n", "gravity runs in a circle"},
                      Bad{kHead + "wall 1 1 top\ngrid\ng g g\n. - .\n. . .\n", "no cell at 1 1"},
                      Bad{"size 3 3\ncolours 3\nlimit moves 5\ntarget jelly\nstars 1 2 3\n" + kGrid,
                          "a jelly level needs jelly"},
                      Bad{"size 3 3\ncolours 3\nlimit moves 5\ntarget sugar 2\nstars 1 2 3\n" + kGrid,
                          "a sugar level needs an exit"},
                      Bad{"size 3 3\ncolours 3\nlimit moves 5\ntarget colour 4:2\nstars 1 2 3\n" + kGrid,
                          "names a colour not in play"},
                      Bad{"size 3 3\nlimit moves 5\nstars 1 2 3\n" + kGrid, "needs limit, target and stars"}));

TEST(LevelText, ListNumbersLevelsAndNamesTheFaultyOne) {
  std::string one = "level 1\n" + kHead + kGrid;
  // The same level twice in a row is accepted, with a comment before and a blank line between.
  ParseListResult ok = parseLevels("# two levels\n" + one + "\n" + one);
  ASSERT_EQ(ok.levels.size(), 2u) << ok.error;
  ParseListResult bad = parseLevels(one + "level 2\n" + kHead + "grid\ng g g\n");
  // One faulty level empties the whole list, even though the first level is good.
  EXPECT_TRUE(bad.levels.empty());
  EXPECT_NE(bad.error.find("level 2 (from line 11)"), std::string::npos) << bad.error;
  EXPECT_FALSE(parseLevels("just words\n").error.empty());
}

// The same level as kHead + kGrid, with Windows line ends and a tab. A parser that split on blanks
// alone would read the target as none plus a carriage return and reject it.
TEST(LevelText, CarriageReturnsAndTabsAreSpace) {
  std::string t = "size 3 3\r\ncolours\t3\r\nlimit moves 5\r\ntarget none\r\nstars 1 2 3\r\ngrid\r\ng g g\r\n. . .\r\n. . .\r\n";
  EXPECT_TRUE(parseLevel(t).level) << parseLevel(t).error;
}

}  // namespace
}  // namespace m3
