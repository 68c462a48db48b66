// Which renderers settle into the layer, and when the layer's key says it must be drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/desktop/settled_layer.h"

namespace qv {
namespace {

struct Thing {
  uint64_t signature;
};

// One frame of the pass `pass` over the things in order; answers which of them came from the layer.
std::vector<bool> frame(SettledSet& set, std::vector<Thing*> things, uint64_t pass = 1) {
  set.beginFrame(pass);
  std::vector<bool> out;
  for (Thing* t : things) out.push_back(set.settled(t, t->signature));
  set.endFrame();
  return out;
}

TEST(SettledSet, ThingsSettleAfterStayingUnchangedAndLeaveWhenTheyChange) {
  SettledSet set;
  Thing wall{11}, toy{22}, sparks{0};
  std::vector<Thing*> all{&wall, &toy, &sparks};
  for (int i = 0; i < SettledSet::kSettleFrames; ++i)
    EXPECT_EQ(frame(set, all), (std::vector<bool>{false, false, false})) << "frame " << i;
  EXPECT_EQ(frame(set, all), (std::vector<bool>{true, true, false})) << "a zero signature never settles";
  uint64_t both = set.key();
  EXPECT_EQ(set.settledCount(), 2u);
  EXPECT_EQ(frame(set, all), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(set.key(), both) << "nothing changed: the layer stays";

  toy.signature = 23;  // tapped: it moves
  EXPECT_EQ(frame(set, all), (std::vector<bool>{true, false, false}));
  uint64_t wallOnly = set.key();
  EXPECT_NE(wallOnly, both);
  for (int i = 1; i < SettledSet::kSettleFrames; ++i) frame(set, all);
  EXPECT_EQ(set.key(), wallOnly) << "still settling";
  EXPECT_EQ(frame(set, all), (std::vector<bool>{true, true, false}));
  EXPECT_NE(set.key(), both) << "back in the layer, where it now stands";
  EXPECT_NE(set.key(), wallOnly);
}

TEST(SettledSet, AGapAPassChangeOrAThingGoneChangesWhatTheLayerHolds) {
  SettledSet set;
  Thing wall{11}, toy{22};
  for (int i = 0; i <= SettledSet::kSettleFrames; ++i) frame(set, {&wall, &toy});
  uint64_t both = set.key();
  // The camera moved: same things, another picture.
  frame(set, {&wall, &toy}, 2);
  EXPECT_NE(set.key(), both);
  frame(set, {&wall, &toy});
  EXPECT_EQ(set.key(), both);
  // Hidden for a frame (culled, switched off): it has to settle again from the start.
  frame(set, {&wall});
  EXPECT_EQ(frame(set, {&wall, &toy}), (std::vector<bool>{true, false}));
  // Gone: the key is the wall's alone, and the order things are asked in counts.
  Thing wall2{11};
  for (int i = 0; i <= SettledSet::kSettleFrames; ++i) frame(set, {&wall, &wall2});
  uint64_t ab = set.key();
  frame(set, {&wall2, &wall});
  EXPECT_NE(set.key(), ab);
}

// Something that changes every few frames (a level ticking down) would join the layer and leave it again at
// every tick, drawing the layer twice a tick: each time it changes soon after joining it waits twice as long.
TEST(SettledSet, WhatKeepsChangingSoonAfterJoiningWaitsLongerEachTime) {
  struct Run {
    int joins = 0, longestOut = 0;
  };
  auto run = [](SettledSet& set, Thing& t, int period, int frames) {
    Run r;
    bool was = false;
    int out = 0;
    for (int i = 0; i < frames; ++i) {
      if (i % period == 0) ++t.signature;
      bool in = frame(set, {&t})[0];
      r.joins += in && !was;
      out = in ? 0 : out + 1;
      r.longestOut = std::max(r.longestOut, out);
      was = in;
    }
    return r;
  };
  Thing level{1};
  SettledSet plain(8);
  EXPECT_EQ(run(plain, level, 10, 600).joins, 60) << "without the wait: in and out at every tick";
  SettledSet patient(8, 64);
  EXPECT_LE(run(patient, level, 10, 600).joins, 1) << "once it is seen to change every 10 frames, it stays out";
  // Changing every 100 frames it stays in long enough each time: it joins after 8 frames every time.
  Thing slow{1};
  SettledSet set(8, 64);
  Run r = run(set, slow, 100, 1000);
  EXPECT_EQ(r.joins, 10);
  EXPECT_LE(r.longestOut, 8);
  // Once its wait has grown, staying in for long brings it back to 8 frames.
  Thing once{1};
  SettledSet fresh(8, 64);
  run(fresh, once, 12, 48);  // joins at frame 8 and changes at 12: 16 frames next time
  EXPECT_EQ(run(fresh, once, 1000, 9).joins, 0) << "its wait grew";
  EXPECT_EQ(run(fresh, once, 1000, 400).joins, 1);  // changed again, joins after 16 frames and stays
  EXPECT_EQ(run(fresh, once, 1000, 9).joins, 1) << "back to the first wait after staying long";
}

}  // namespace
}  // namespace qv
