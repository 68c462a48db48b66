// The scale the 3D is drawn at: down when frames are slow, back up when there is room, steady in between.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/desktop/dynamic_resolution.h"

namespace qv {
namespace {

// Runs whole windows of frames of `ms` each; answers how many of them changed the scale.
int windows(DynamicResolution& d, double ms, int n = 1) {
  int changes = 0;
  for (int w = 0; w < n; ++w)
    for (size_t i = 0; i < DynamicResolution::kWindow; ++i) changes += d.frame(ms);
  return changes;
}

bool onStep(double scale) {
  double steps = scale / DynamicResolution::kStep;
  return std::abs(steps - std::round(steps)) < 1e-9;
}

TEST(DynamicResolution, SlowFramesDrawSmallerOnlyAfterAWholeWindowAndNeverBelowTheFloor) {
  DynamicResolution d;
  d.follow(10.0);
  for (size_t i = 0; i + 1 < DynamicResolution::kWindow; ++i) EXPECT_FALSE(d.frame(20.0));
  EXPECT_DOUBLE_EQ(d.scale(), 1.0) << "not before the window is full";
  EXPECT_TRUE(d.frame(20.0));
  EXPECT_LT(d.scale(), 1.0);
  EXPECT_GE(d.scale(), 0.75) << "one window drops at most a quarter";
  EXPECT_TRUE(onStep(d.scale()));
  windows(d, 100.0, 10);
  EXPECT_DOUBLE_EQ(d.scale(), DynamicResolution::kMinScale);
  EXPECT_EQ(windows(d, 100.0, 3), 0) << "at the floor nothing changes";
}

TEST(DynamicResolution, RoomToSpareClimbsBackStepByStepToFull) {
  DynamicResolution d;
  d.follow(10.0);
  windows(d, 100.0, 10);
  ASSERT_DOUBLE_EQ(d.scale(), DynamicResolution::kMinScale);
  double last = d.scale();
  for (int w = 0; w < 20; ++w) {
    windows(d, 2.0);
    EXPECT_LE(d.scale() - last, DynamicResolution::kStep + 1e-9) << "one step a window";
    EXPECT_TRUE(onStep(d.scale()));
    last = d.scale();
  }
  EXPECT_DOUBLE_EQ(d.scale(), 1.0);
}

// Frames whose time follows the pixels drawn: the scale settles where they fit and stays there, with no see-saw
// between two steps, and one slow frame in a window (a scene load) moves nothing.
TEST(DynamicResolution, SettlesUnderTheTargetAndIgnoresASingleStall) {
  DynamicResolution d;
  d.follow(10.0);
  auto cost = [&d] { return 2.0 + 16.0 * d.scale() * d.scale(); };  // 18 ms at full size
  int changes = 0;
  for (int w = 0; w < 40; ++w)
    for (size_t i = 0; i < DynamicResolution::kWindow; ++i) changes += d.frame(cost());
  double settled = d.scale();
  EXPECT_LT(cost(), 10.0 * 1.05) << "within the target at " << settled;
  EXPECT_LT(changes, 8) << "it settled rather than wandering";
  EXPECT_EQ(windows(d, cost(), 10), 0) << "and stays";
  d.frame(500.0);
  for (size_t i = 1; i < DynamicResolution::kWindow; ++i) d.frame(cost());
  EXPECT_DOUBLE_EQ(d.scale(), settled);
  // A little under the target, but a step up would go over it: no change.
  d.fix(0.5);
  d.follow(10.0);
  EXPECT_EQ(windows(d, 7.9, 5), 0);
}

TEST(DynamicResolution, AFixedScaleIsClampedAndIgnoresFrameTimes) {
  struct Case {
    double asked, kept;
  } cases[] = {{0.1, DynamicResolution::kMinScale}, {2.0, 1.0}, {0.75, 0.75}, {0.7, 0.6875}};
  for (const Case& c : cases) {
    DynamicResolution d;
    d.fix(c.asked);
    EXPECT_DOUBLE_EQ(d.scale(), c.kept) << c.asked;
    EXPECT_EQ(windows(d, 100.0, 3), 0);
    EXPECT_EQ(windows(d, 0.1, 3), 0);
    EXPECT_DOUBLE_EQ(d.scale(), c.kept);
  }
  EXPECT_EQ(DynamicResolution::scaled(1280, 0.75), 960);
  EXPECT_EQ(DynamicResolution::scaled(1, 0.5), 1) << "never an empty target";
}

}  // namespace
}  // namespace qv
