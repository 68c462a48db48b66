// The headless wall clock: it starts at the configured epoch, runs with the virtual clock, moves both ways by
// hand and shows its local time in the configured zone.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/headless_platform.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

TEST(HeadlessWallClock, StartsAtTheEpochAndRunsWithTheVirtualClock) {
  test::TempDir dir;
  HeadlessConfig c = test::TestWorld::headlessConfig(dir.path());
  c.epoch = 1700000000.0;
  c.utcOffset = 2 * 3600;
  HeadlessPlatform p(c);
  EXPECT_EQ(p.wallClock(), 1700000000.0);
  p.advanceVirtualClock(1.25);
  EXPECT_EQ(p.wallClock(), 1700000001.25);
  EXPECT_EQ(p.now(), 1.25) << "the monotonic clock moves with it";
  EXPECT_TRUE(p.moveWallClock(86400));
  EXPECT_EQ(p.now(), 1.25) << "moving the wall clock leaves the monotonic one alone";
  EXPECT_EQ(formatLocalTime(p.localTime()), "2023-11-16 00:13:21");
  EXPECT_TRUE(p.moveWallClock(-2 * 86400.0));
  EXPECT_EQ(formatLocalTime(p.localTime()), "2023-11-14 00:13:21");
}

TEST(HeadlessWallClock, WithoutAnEpochItIsTheMachinesTime) {
  test::TempDir dir;
  double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  HeadlessPlatform p(test::TestWorld::headlessConfig(dir.path()));
  double after = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_GE(p.wallClock(), before);
  EXPECT_LE(p.wallClock(), after);
}

}  // namespace
}  // namespace qv
