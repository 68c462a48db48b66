// Civil dates from UTC seconds: known moments, leap days, centuries, before 1970, and zone offsets that cross
// a day, a month or a year.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/wall_clock.h"

namespace qv {
namespace {

TEST(WallClock, CivilTimeOfKnownMoments) {
  struct Case {
    int64_t utc;
    int offset;
    const char* shown;
    int weekday;  // 0 is Sunday
  } cases[] = {
      {0, 0, "1970-01-01 00:00:00", 4},
      {1700000000, 0, "2023-11-14 22:13:20", 2},
      {1700000000, 3600, "2023-11-14 23:13:20", 2},
      {1700000000, 7200, "2023-11-15 00:13:20", 3},            // the offset crosses midnight
      {951782400, 0, "2000-02-29 00:00:00", 2},                 // a leap day of a 400-year century
      {4107542400, 0, "2100-03-01 00:00:00", 1},                // 2100 is not a leap year
      {1709164800 + 86399, 0, "2024-02-29 23:59:59", 4},
      {-1, 0, "1969-12-31 23:59:59", 3},
      {-86400 * 365, 0, "1969-01-01 00:00:00", 3},
      {0, -18000, "1969-12-31 19:00:00", 3},                    // New York on the epoch: the year before
      {1704067199, 3600, "2024-01-01 00:59:59", 1},              // a zone east of UTC enters the new year first
      {-62135596800, 0, "0001-01-01 00:00:00", 1},
      {253402300799, 0, "9999-12-31 23:59:59", 5},
  };
  for (const Case& c : cases) {
    LocalTime t = civilTime(c.utc, c.offset);
    EXPECT_EQ(formatLocalTime(t), c.shown) << c.utc << " " << c.offset;
    EXPECT_EQ(t.weekday, c.weekday) << c.utc;
    EXPECT_EQ(t.utcOffset, c.offset);
  }
}

TEST(WallClock, WholeSecondsRoundDownAndSurviveNonsense) {
  EXPECT_EQ(wholeSeconds(1700000000.9), 1700000000);
  EXPECT_EQ(wholeSeconds(-0.5), -1);
  EXPECT_EQ(wholeSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(wholeSeconds(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(wholeSeconds(1e300), 10000000000000000);
  // Far outside any calendar the game shows: clamped, still a date, never undefined arithmetic.
  LocalTime far = civilTime(std::numeric_limits<int64_t>::max(), 50400);
  EXPECT_GE(far.month, 1);
  EXPECT_LE(far.month, 12);
}

}  // namespace
}  // namespace qv
