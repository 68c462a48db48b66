// The spin wheel: the draw by weight, the light's run to the drawn sector, one spin per showing; the wheel's
// disc painted with one slice per sector.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "kits/match3/art.h"
#include "kits/match3/wheel.h"
#include "tests/support/test_world.h"

namespace m3 {
namespace {

// Drives the wheel's weighted draw, its light and its painted disc, from pure functions up to a
// live scene. The draw is checked against a table of exact cases and against the frequencies of a
// seeded run. The light's position is sampled as a function of time alone, with no scene. The
// fixture then puts a wheel with four lights in a test world, where landings are collected through
// its event while the world's time is stepped. The last test paints discs and compares the colours
// of neighbouring slices.
struct PickCase {
  const char* name;
  std::vector<float> weights;
  // A fraction of the total weight: with {1, 1, 2} the shares end at 0.25, 0.5 and 1, so 0.249 is
  // still sector 0 and 0.25 is already sector 1.
  float r;
  // -1 when no sector has a weight above zero.
  int sector;
};

class PickByWeight : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickByWeight, LandsInTheSectorWhoseShareHoldsTheDraw) {
  const PickCase& c = GetParam();
  EXPECT_EQ(pickByWeight(c.weights, c.r), c.sector);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickByWeight,
    ::testing::Values(PickCase{"first_share", {1, 1, 2}, 0.0f, 0}, PickCase{"just_below_a_border", {1, 1, 2}, 0.249f, 0},
                      PickCase{"on_a_border_goes_on", {1, 1, 2}, 0.25f, 1}, PickCase{"heavy_sector", {1, 1, 2}, 0.6f, 2},
                      PickCase{"top_of_the_range", {1, 1, 2}, 1.0f, 2},
                      PickCase{"zero_weight_never_wins", {1, 0, 1}, 0.5f, 2},
                      PickCase{"last_zero_weight_skipped_at_the_top", {1, 1, 0}, 1.0f, 1},
                      PickCase{"negative_weight_never_wins", {-5, 1}, 0.0f, 1},
                      PickCase{"draw_out_of_range_is_clamped", {1, 3}, 7.0f, 1},
                      PickCase{"no_weight", {0, 0}, 0.5f, -1}, PickCase{"no_sectors", {}, 0.5f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickByWeight, FollowsTheWeightsOverManyDraws) {
  // The fixed seed makes the run repeatable, so the tolerance below cannot fail now and then.
  qv::Random random(11);
  std::vector<float> weights{3, 1, 0, 4};
  std::map<int, int> seen;
  for (int i = 0; i < 8000; ++i) ++seen[pickByWeight(weights, random.value())];
  // Asked with count, because seen[2] would itself insert the key. The 0.03 below allows 240 draws
  // either way around the expected 3000, 1000 and 4000.
  EXPECT_EQ(seen.count(2), 0u);
  EXPECT_NEAR(seen[0] / 8000.0, 3 / 8.0, 0.03);
  EXPECT_NEAR(seen[1] / 8000.0, 1 / 8.0, 0.03);
  EXPECT_NEAR(seen[3] / 8000.0, 4 / 8.0, 0.03);
}

// The light runs forwards only, visits every sector on its turns, and ends on the target whatever it starts on.
TEST(SpinWheelLight, RunsForwardAndStopsOnTheTarget) {
  const int n = 8;
  for (int from = 0; from < n; ++from)
    for (int to = 0; to < n; ++to) {
      int steps = 0, last = from;
      // 301 samples, 10 ms apart, over the whole 3 seconds, both ends included.
      for (int k = 0; k <= 300; ++k) {
        int at = SpinWheel::lightAt(3.0f * k / 300, 3.0f, 2, n, from, to);
        // The forward distance round the ring: from 7 to 0 is (-7 + 8) % 8 = 1. One step backwards
        // would count as 7 and break the limit of 2.
        int moved = ((at - last) % n + n) % n;
        ASSERT_LE(moved, 2) << "the light skips no more than it must, from " << from << " to " << to;
        steps += moved;
        last = at;
      }
      EXPECT_EQ(last, to);
      // From 5 to 1, for instance, makes 16 + 4 = 20 steps.
      EXPECT_EQ(steps, 2 * n + ((to - from) % n + n) % n) << "two whole turns, then on to the target";
    }
  EXPECT_EQ(SpinWheel::lightAt(0.0f, 3.0f, 2, n, 5, 1), 5) << "it starts where it was";
  EXPECT_EQ(SpinWheel::lightAt(99.0f, 3.0f, 2, n, 5, 1), 1);
}

struct WheelWorld : ::testing::Test {
  qv::test::TestWorld w;
  SpinWheel* wheel = nullptr;
  std::vector<qv::GameObject*> lights;
  std::vector<int> landings;

  void SetUp() override {
    w.load("wheel", [this](qv::Scene& s) {
      qv::GameObject& o = s.create("Wheel");
      wheel = &o.add<SpinWheel>();
      for (int i = 0; i < 4; ++i) lights.push_back(&s.create("Light " + std::to_string(i), &o));
      wheel->sectorLights = lights;
      wheel->weights = {0, 0, 1, 0};  // only the third sector can win
      wheel->seconds = 2.0f;
    });
    // Added after the load, since the wheel exists only once the scene's builder has run.
    wheel->onLanded.add([this](int s) { landings.push_back(s); });
  }
  int litCount() const {
    int n = 0;
    for (auto* l : lights) n += l->activeSelf();
    return n;
  }
};

TEST_F(WheelWorld, OneSpinPerShowingLandsOnceOnTheDrawnSector) {
  EXPECT_EQ(litCount(), 1);
  ASSERT_TRUE(wheel->Spin());
  EXPECT_FALSE(wheel->Spin()) << "a second press while it runs does nothing";
  // Halfway through the 2 seconds of the spin; the 1.2 seconds run later carry it past the end.
  w.run(1.0);
  EXPECT_TRUE(wheel->spinning());
  EXPECT_TRUE(landings.empty()) << "nothing is granted before the light stops";
  EXPECT_EQ(litCount(), 1);
  w.run(1.2);
  EXPECT_FALSE(wheel->spinning());
  EXPECT_EQ(landings, std::vector<int>{2});
  EXPECT_TRUE(lights[2]->activeSelf());
  EXPECT_EQ(litCount(), 1);
  EXPECT_FALSE(wheel->Spin()) << "one spin per showing";
  w.run(3.0);
  EXPECT_EQ(landings.size(), 1u);
  wheel->Reset();
  EXPECT_TRUE(wheel->Spin());
  w.run(2.5);
  EXPECT_EQ(landings, (std::vector<int>{2, 2}));
}

TEST_F(WheelWorld, AWheelWithNothingToWinDoesNotSpin) {
  wheel->weights = {0, 0, 0, 0};
  EXPECT_FALSE(wheel->Spin());
  w.run(3.0);
  EXPECT_TRUE(landings.empty());
}

TEST(WheelArt, OneSliceOfItsOwnColourPerSectorAndOnlySensibleCounts) {
  for (int n : {2, 4, 5, 7, 8, 10, 12}) {
    qv::Image img = art::paint(art::wheelName(n));
    ASSERT_FALSE(img.empty()) << n;
    // Sample at mid-radius in the middle of each slice: neighbouring slices differ.
    const int size = img.width();
    std::vector<uint32_t> colours;
    for (int k = 0; k < n; ++k) {
      float a = k * 2 * 3.14159265f / n;
      // With sine on x and cosine on y, slice 0 is centred on the vertical axis and not on the
      // horizontal one.
      int x = static_cast<int>(size / 2 + std::sin(a) * size * 0.3f), y = static_cast<int>(size / 2 + std::cos(a) * size * 0.3f);
      qv::Rgba8 p = img.pixel(x, y);
      colours.push_back(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
    // The modulo also compares the last slice with the first: two alternating colours would pass
    // for 4 slices but meet at the join for 5 or 7.
    for (int k = 0; k < n; ++k) EXPECT_NE(colours[k], colours[(k + 1) % n]) << n << " slices, slice " << k;
  }
  for (const char* bad : {"m3/wheel/1", "m3/wheel/13", "m3/wheel/08", "m3/wheel/x", "m3/wheel/"})
    EXPECT_TRUE(art::paint(bad).empty()) << bad;
  EXPECT_FALSE(art::paint(art::kWheelLight).empty());
}

}  // namespace
}  // namespace m3
