// The thirty levels: every one parses, starts with no match and a move, and the greedy bot wins it on at
// least one of five seeds; together they cover every target and both limits, with the harder pieces late.
#include <gtest/gtest.h>

#include <set>

#include "game/match3/level_list.h"
#include "kits/match3/bot.h"

namespace game {
namespace {

TEST(MatchThreeLevels, ThirtyOverThreeLocations) {
  const auto& levels = LevelList::all();
  ASSERT_EQ(levels.size(), 30u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(levels[i].location, static_cast<int>(i) / 10 + 1) << "level " << i + 1;
  }
}

TEST(MatchThreeLevels, CoverEveryTargetAndBothLimitsWithHardPiecesLater) {
  std::set<m3::TargetKind> targets;
  std::set<m3::Limitation> limits;
  int firstWall = 0, firstTeleport = 0, firstSideways = 0, firstDouble = 0;
  for (const m3::LevelDesc& L : LevelList::all()) {
    targets.insert(L.target);
    limits.insert(L.limitation);
    auto first = [&](int& at, bool has) {
      if (has && at == 0) at = L.number;
    };
    first(firstWall, L.hasWalls());
    first(firstTeleport, L.hasTeleports());
    first(firstSideways, L.hasSidewaysGravity());
    first(firstDouble, L.maxJelly() >= 2);
  }
  EXPECT_EQ(targets.size(), 6u);
  EXPECT_EQ(limits.size(), 2u);
  for (int at : {firstWall, firstTeleport, firstSideways, firstDouble}) {
    EXPECT_GT(at, 10);
  }
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, StartsCleanAndTheBotWinsItOnSomeSeed) {
  const m3::LevelDesc& L = LevelList::all()[static_cast<size_t>(GetParam() - 1)];
  m3::GreedyBot bot;
  int wins = 0;
  std::string results;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    m3::Play play(L, seed);
    EXPECT_FALSE(play.board().hasMatch()) << "seed " << seed;
    EXPECT_TRUE(play.board().findMove()) << "seed " << seed;
    m3::BotResult r = bot.playLevel(play);
    wins += r.state == m3::PlayState::Won;
    results += " " + std::to_string(r.score) + (r.state == m3::PlayState::Won ? "W" : "L") + "/" + std::to_string(r.moves);
    if (wins > 0) break;
  }
  EXPECT_GE(wins, 1) << "level " << L.number << ":" << results;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 31));

}  // namespace
}  // namespace game
