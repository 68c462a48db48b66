// Level play: moves and time, targets, the end of a level, stars, and copies that play the same.
#include <gtest/gtest.h>

#include "kits/match3/bot.h"
#include "kits/match3/play.h"
#include "tests/kits/match3/fixture.h"

namespace m3 {
namespace {

TEST(Play, AMoveSpendsOneMoveAndABouncedSwapNone) {
  LevelDesc L = test::level(test::open(7, 7));
  Play p(L, 5);
  // Found before the bad swap is tried and played after it, which works because a bounced swap
  // leaves the board as it was.
  std::optional<Move> m = p.board().findMove();
  ASSERT_TRUE(m);
  // Find a swap that makes nothing.
  std::optional<Move> bad;
  // Only right-hand neighbours are tried, which is enough to find one swap that is allowed but
  // makes no match.
  for (const Cell& c : p.board().cells())
    if (p.board().canSwap(c.coord, c.coord + Side::Right) && !p.board().isValidMove(c.coord, c.coord + Side::Right)) {
      bad = Move{c.coord, c.coord + Side::Right};
      break;
    }
  ASSERT_TRUE(bad);
  EXPECT_FALSE(p.playMove(bad->a, bad->b));
  // The level text from open() allows 10 moves.
  EXPECT_EQ(p.movesLeft(), 10);
  EXPECT_TRUE(p.playMove(m->a, m->b));
  EXPECT_EQ(p.movesLeft(), 9);
  EXPECT_GT(p.score(), 0);
  EXPECT_TRUE(p.board().still());
}

// With no target, the first star decides: a score of 1 is within reach of two moves, 1000000 is
// not.
TEST(Play, ANoneTargetIsJudgedWhenTheMovesRunOut) {
  LevelDesc L = test::level(test::open(7, 7));
  L.limit = 2;
  for (int firstStar : {1, 1000000}) {
    L.stars = {firstStar, firstStar + 1, firstStar + 2};
    Play p(L, 9);
    for (int i = 0; i < 2; ++i) {
      auto m = p.board().findMove();
      ASSERT_TRUE(m);
      ASSERT_TRUE(p.playMove(m->a, m->b));
    }
    EXPECT_EQ(p.state(), firstStar == 1 ? PlayState::Won : PlayState::Lost);
    auto m = p.board().findMove();
    // A move must still exist, or the refusal below could come from the board and not from the
    // ended level.
    ASSERT_TRUE(m);
    EXPECT_FALSE(p.playMove(m->a, m->b)) << "no move after the end";
  }
}

TEST(Play, TheClockEndsATimeLevelAndStarsFollowTheScore) {
  LevelDesc L = test::level(test::open(7, 7));
  L.limitation = Limitation::Time;
  L.limit = 30;
  L.stars = {10, 20, 1000000};
  Play p(L, 4);
  auto m = p.board().findMove();
  ASSERT_TRUE(p.playMove(m->a, m->b));
  // Stays 0 although the limit is 30, since that limit is in seconds here.
  EXPECT_EQ(p.movesLeft(), 0);
  p.tick(29.5f);
  EXPECT_TRUE(p.playing());
  // The share of the limit left, not the seconds: 30 - 29.5 leaves 0.5 of 30, about 0.017.
  EXPECT_NEAR(p.remainingResource(), 0.5f / 30, 1e-4);
  // Overshoots the half second left, so the end must not depend on hitting zero exactly.
  p.tick(1.0f);
  EXPECT_EQ(p.state(), PlayState::Won);
  EXPECT_EQ(p.stars(), 2);
}

// The only jelly is at (0, 0), the first cell of the last text row. The test works on the board
// directly, so it has to call settle() and then finishMove() itself before the state is judged.
TEST(Play, AJellyLevelIsWonTheMomentTheLastJellyGoes) {
  LevelDesc L = test::level(test::open(5, 5, "", "g g g g g\n. . . . .\n. . . . .\n. . . . .\nj . . . .\n"));
  L.target = TargetKind::Jelly;
  L.limit = 30;
  L.stars = {1000000, 2000000, 3000000};
  Play p(L, 2);
  p.board().place({0, 0}, Chip{ChipKind::SimpleBomb, 0});
  p.board().blastCell({0, 0});
  p.board().settle();
  p.finishMove();
  EXPECT_EQ(p.state(), PlayState::Won) << "won far below the first star: stars are 0, the win stands";
  EXPECT_EQ(p.stars(), 0);
}

// Moves are chosen on a alone and replayed on b. The copy must carry the random state too, or the
// first refill could differ and a later move might not be valid on b.
TEST(Play, ACopyPlaysExactlyLikeTheOriginal) {
  LevelDesc L = test::level(test::open(8, 8, "stones 0.1\n"));
  Play a(L, 21);
  Play b(a);
  GreedyBot bot;
  for (int i = 0; i < 5; ++i) {
    auto m = bot.choose(a);
    ASSERT_TRUE(m);
    ASSERT_TRUE(a.playMove(m->a, m->b));
    ASSERT_TRUE(b.playMove(m->a, m->b));
  }
  EXPECT_EQ(a.score(), b.score());
  for (size_t i = 0; i < a.board().cells().size(); ++i)
    EXPECT_EQ(a.board().cells()[i].chip.kind, b.board().cells()[i].chip.kind);
}

// The whole bottom row is exits, so a drop can leave in any column. The count to create must go
// from 2 to 0 during play, and the win needs the drops to get out as well.
TEST(Play, SugarLevelsMakeTheirDropsAndCountThemOut) {
  LevelDesc L = test::level(test::open(6, 6, "", "g g g g g g\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\nx x x x x x\n"));
  L.target = TargetKind::SugarDrop;
  L.sugarDrops = 2;
  L.limit = 40;
  Play p(L, 8);
  EXPECT_EQ(p.dropsToCreate(), 2);
  GreedyBot bot;
  BotResult r = bot.playLevel(p);
  EXPECT_EQ(p.dropsToCreate(), 0);
  EXPECT_EQ(r.state, PlayState::Won) << "after " << r.moves << " moves";
  EXPECT_LE(p.sugarLeft(), 0);
}

}  // namespace
}  // namespace m3
