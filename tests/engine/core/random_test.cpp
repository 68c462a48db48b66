// The seedable random source and its range rules.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

namespace qv {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.range(0, 1000));
    sb.push_back(b.range(0, 1000));
    sc.push_back(c.range(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Setting the seed restarts the sequence: after 50 draws the next one equals the first again.
  a.setSeed(42);
  EXPECT_EQ(a.range(0, 1000), sa[0]);
}

TEST(Random, IntegerRangesExcludeTheUpperEnd) {
  Random r(1);
  std::set<int> seen;
  // So many draws over three values make a missing one practically impossible.
  for (int i = 0; i < 2000; ++i) seen.insert(r.range(1, 4));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its lower end";
  // From -3 up to but not including -2 there is only -3.
  EXPECT_EQ(r.range(-3, -2), -3);
}

TEST(Random, FloatRangesStayWithinBothEnds) {
  Random r(7);
  // Both start far outside the range on the wrong side, so the first draw replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    float v = r.range(-1.0f, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);
  // An even spread puts about 100 of the 20000 draws within 0.01 of each end.
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace qv
