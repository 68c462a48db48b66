// The frame cap on a hand-driven clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/desktop/frame_pacer.h"

namespace qv {
namespace {

struct Clocked {
  double now = 0.0;
  std::vector<double> sleeps;
  FramePacer pacer{[this] { return now; }, [this](double s) {
                     sleeps.push_back(s);
                     now += s;
                   }};
};

TEST(FramePacer, SleepsOffWhatIsLeftOfEachSlot) {
  Clocked c;
  c.pacer.setMaxFps(50);  // 20 ms slots
  c.pacer.frameShown();   // the first frame starts the count
  c.now += 0.005;
  c.pacer.frameShown();
  ASSERT_EQ(c.sleeps.size(), 1u);
  EXPECT_NEAR(c.sleeps[0], 0.015, 1e-9);
  c.now += 0.025;  // a slow frame: late, no sleep
  c.pacer.frameShown();
  EXPECT_EQ(c.sleeps.size(), 1u);
}

TEST(FramePacer, AStallRestartsTheCountInsteadOfRushing) {
  Clocked c;
  c.pacer.setMaxFps(100);
  c.pacer.frameShown();
  c.now += 1.0;  // a breakpoint or a dragged window
  c.pacer.frameShown();
  c.now += 0.001;
  c.pacer.frameShown();
  ASSERT_EQ(c.sleeps.size(), 1u);
  EXPECT_NEAR(c.sleeps[0], 0.009, 1e-9);
}

TEST(FramePacer, ACapBelowOneFrameASecondSleepsAtMostASecond) {
  for (double fps : {0.5, 0.01, 1e-300}) {
    Clocked c;
    c.pacer.setMaxFps(fps);
    c.pacer.frameShown();
    c.pacer.frameShown();
    ASSERT_EQ(c.sleeps.size(), 1u) << fps;
    EXPECT_NEAR(c.sleeps[0], 1.0, 1e-9) << fps;
  }
}

TEST(FramePacer, NoCapNeverSleeps) {
  Clocked c;
  c.pacer.setMaxFps(0);
  for (int i = 0; i < 5; ++i) c.pacer.frameShown();
  EXPECT_TRUE(c.sleeps.empty());
  EXPECT_EQ(c.pacer.maxFps(), 0.0);
}

}  // namespace
}  // namespace qv
