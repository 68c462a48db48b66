// Which renderers settle into the layer, and when the layer's key says it must be drawn again.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv
