// Curve evaluation: keys, Hermite tangents, stepped segments, wrap modes and key editing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/curve.h"

namespace qv {
namespace {

TEST(Curve, LinearSegmentsPassThroughKeysAndInterpolateBetween) {
  Curve c = Curve::linear({{0.0f, 0.0f}, {1.0f, 10.0f}, {3.0f, 0.0f}});
  struct Case { float t, v; } cases[] = {{0, 0}, {0.5f, 5}, {1, 10}, {2, 5}, {2.5f, 2.5f}, {3, 0}};
  for (const auto& k : cases) EXPECT_NEAR(c.evaluate(k.t), k.v, 1e-5f) << "t=" << k.t;
}

TEST(Curve, HermiteUsesTheTangents) {
  // Flat tangents: the smoothstep shape, slow at both ends.
  Curve ease = Curve::easeInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6f);
  // An out-tangent of 2 at a key leaves it at slope 2 even though both values are 0.
  Curve bump{{0, 0, 0, 2}, {1, 0, 0, 0}};
  float h = 1e-3f;
  EXPECT_NEAR((bump.evaluate(h) - bump.evaluate(0)) / h, 2.0f, 1e-2f);
  EXPECT_NEAR(bump.evaluate(0.5f), 0.25f, 1e-6f);  // h10(0.5) * dt * 2
  // Tangents are slopes per second: over a 2 s segment the same tangent lifts the middle twice as high.
  Curve wide{{0, 0, 0, 2}, {2, 0, 0, 0}};
  EXPECT_NEAR(wide.evaluate(1.0f), 0.5f, 1e-6f);
}

TEST(Curve, SmoothTangentsFollowTheNeighbours) {
  Curve c{{0, 0}, {1, 1}, {2, 2}};
  c.setSmoothTangents();
  // Points on a line get the line's slope, so the curve is the line.
  for (float t : {0.25f, 0.5f, 1.5f}) EXPECT_NEAR(c.evaluate(t), t, 1e-5f);
}

TEST(Curve, SteppedSegmentsHoldTheLeftValue) {
  Curve c = Curve::stepped({{0, 1}, {0.5f, 0}, {1, 1}});
  EXPECT_EQ(c.evaluate(0.0f), 1.0f);
  EXPECT_EQ(c.evaluate(0.49f), 1.0f);
  EXPECT_EQ(c.evaluate(0.5f), 0.0f);
  EXPECT_EQ(c.evaluate(0.99f), 0.0f);
  EXPECT_EQ(c.evaluate(1.0f), 1.0f);
  // One infinite tangent is enough to step a segment.
  Curve half{{0, 3, 0, std::numeric_limits<float>::infinity()}, {1, 7}};
  EXPECT_EQ(half.evaluate(0.9f), 3.0f);
}

TEST(Curve, WrapModesBeforeAndAfterTheKeys) {
  // value == time on [1, 3], so the expected values read as wrapped times.
  Curve base = Curve::linear(1, 1, 3, 3);
  struct Case {
    WrapMode mode;
    float t, v;
  } cases[] = {
      {WrapMode::Once, 0.0f, 1.0f},        {WrapMode::Once, 5.0f, 3.0f},
      {WrapMode::ClampForever, -7.0f, 1.0f}, {WrapMode::Default, 9.0f, 3.0f},
      {WrapMode::Loop, 3.5f, 1.5f},        {WrapMode::Loop, 6.25f, 2.25f},
      {WrapMode::Loop, 0.5f, 2.5f},        {WrapMode::PingPong, 3.5f, 2.5f},
      {WrapMode::PingPong, 5.5f, 1.5f},    {WrapMode::PingPong, 0.5f, 1.5f},
  };
  for (const auto& k : cases) {
    Curve c = base;
    c.setWrapMode(k.mode);
    EXPECT_NEAR(c.evaluate(k.t), k.v, 1e-5f) << "mode " << static_cast<int>(k.mode) << " t=" << k.t;
  }
  Curve mixed = base;
  mixed.setPreWrapMode(WrapMode::Once).setPostWrapMode(WrapMode::Loop);
  EXPECT_NEAR(mixed.evaluate(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(mixed.evaluate(4.0f), 2.0f, 1e-5f);
}

TEST(Curve, DegenerateCurvesAndTimes) {
  EXPECT_EQ(Curve().evaluate(1.0f), 0.0f);
  Curve one{{2, 7}};
  EXPECT_EQ(one.evaluate(-100.0f), 7.0f);
  EXPECT_EQ(one.evaluate(100.0f), 7.0f);
  Curve c = Curve::linear(0, 0, 1, 1);
  EXPECT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(c.evaluate(std::numeric_limits<float>::infinity()), 1.0f);
  c.setWrapMode(WrapMode::Loop);
  EXPECT_TRUE(std::isfinite(c.evaluate(std::numeric_limits<float>::infinity())));
}

TEST(Curve, EditingKeysKeepsThemInTimeOrder) {
  Curve c;
  EXPECT_EQ(c.addKey(2, 20), 0);
  EXPECT_EQ(c.addKey(0, 0), 0);
  EXPECT_EQ(c.addKey(1, 10), 1);
  EXPECT_EQ(c.addKey(1, 99), -1) << "a second key at the same time is refused";
  EXPECT_EQ(c.addKey(std::numeric_limits<float>::quiet_NaN(), 5), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys()[1].value, 10.0f);

  EXPECT_EQ(c.moveKey(0, Keyframe{3, 30}), 2);  // the old first key is now last
  EXPECT_EQ(c.keys().back().value, 30.0f);
  EXPECT_EQ(c.firstTime(), 1.0f);
  EXPECT_EQ(c.moveKey(0, Keyframe{2, 0}), -1) << "would collide with the key at 2";
  EXPECT_EQ(c.moveKey(7, Keyframe{5, 0}), -1);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FALSE(c.removeKey(3));
  EXPECT_TRUE(c.removeKey(0));
  EXPECT_EQ(c.firstTime(), 2.0f);
}

}  // namespace
}  // namespace qv
