// Clip length, curve replacement and which events a span of playback passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace qv {
namespace {

TEST(AnimationClip, LengthComesFromKeysAndEventsUnlessSet) {
  AnimationClip clip("wave");
  EXPECT_EQ(clip.length(), 0.0f);
  clip.setCurve("Arm", "localEulerAngles.z", Curve::linear(0, 0, 0.8f, 90));
  EXPECT_FLOAT_EQ(clip.length(), 0.8f);
  clip.addEvent(1.25f, "Ping");
  EXPECT_FLOAT_EQ(clip.length(), 1.25f);
  clip.setLength(2.0f);
  EXPECT_FLOAT_EQ(clip.length(), 2.0f);
  clip.setLength(-1.0f);  // not a length: back to the keyed one
  EXPECT_FLOAT_EQ(clip.length(), 1.25f);
  EXPECT_FALSE(clip.isLooping());
  clip.setLooping(true);
  EXPECT_EQ(clip.wrapMode(), WrapMode::Loop);
  clip.setWrapMode(WrapMode::PingPong);
  EXPECT_TRUE(clip.isLooping());
}

TEST(AnimationClip, ASecondCurveOnTheSameBindingReplacesTheFirst) {
  AnimationClip clip("c");
  clip.setCurve("Body", "localPosition.y", Curve::constant(0, 1, 1));
  clip.setCurve("Body", "localPosition.x", Curve::constant(0, 1, 5));
  uint64_t before = clip.revision();
  clip.setCurve("Body", "localPosition.y", Curve::constant(0, 1, 2));
  EXPECT_EQ(clip.curves().size(), 2u);
  EXPECT_EQ(clip.curve("Body", "localPosition.y")->evaluate(0.5f), 2.0f);
  EXPECT_GT(clip.revision(), before);
  EXPECT_TRUE(clip.removeCurve("Body", "localPosition.x"));
  EXPECT_FALSE(clip.removeCurve("Body", "localPosition.x"));
  EXPECT_EQ(clip.curve("Body", "localPosition.x"), nullptr);
}

TEST(AnimationClip, EventsWithBadTimesAreRefusedAndTheRestKeptInOrder) {
  AnimationClip clip("c", 1.0f);
  EXPECT_TRUE(clip.addEvent(AnimationEvent{0.5f, "b", {}}));
  EXPECT_TRUE(clip.addEvent(AnimationEvent{0.1f, "a", {}}));
  EXPECT_TRUE(clip.addEvent(AnimationEvent{0.5f, "b2", {}}));
  EXPECT_FALSE(clip.addEvent(AnimationEvent{-0.1f, "neg", {}}));
  EXPECT_FALSE(clip.addEvent(AnimationEvent{NAN, "nan", {}}));
  std::vector<std::string> names;
  for (const auto& e : clip.events()) names.push_back(e.message);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "b2"}));
}

std::string passed(const AnimationClip& clip, double from, double to, bool includeFrom, WrapMode mode,
                   int maxPasses = 64) {
  std::vector<const AnimationEvent*> out;
  clip.eventsBetween(from, to, includeFrom, mode, out, maxPasses);
  std::string s;
  for (const auto* e : out) s += (s.empty() ? "" : " ") + e->message;
  return s;
}

TEST(AnimationClip, EventsPassedBySpansOfPlayback) {
  AnimationClip clip("dance", 1.0f);
  clip.addEvent(0.0f, "a").addEvent(0.5f, "b").addEvent(1.0f, "c");
  struct Case {
    double from, to;
    bool includeFrom;
    WrapMode mode;
    const char* expected;
  } cases[] = {
      {0.0, 0.25, true, WrapMode::Once, "a"},     // entering fires what sits at the start
      {0.0, 0.25, false, WrapMode::Once, ""},     // later spans leave their start out ...
      {0.25, 0.5, false, WrapMode::Once, "b"},    // ... and include their end
      {0.5, 0.75, false, WrapMode::Once, ""},     // so an event on a step boundary fires once
      {0.75, 1.5, false, WrapMode::Once, "c"},
      {1.0, 3.0, false, WrapMode::Once, ""},      // a clip that does not repeat is done
      {0.75, 1.25, false, WrapMode::Loop, "c a"},  // the end of one pass, the start of the next
      {0.25, 2.75, false, WrapMode::Loop, "b c a b c a b"},
      {0.75, 1.75, false, WrapMode::PingPong, "c b"},  // the turn at 1.0 fires "c" once, then back to "b"
      {1.75, 2.5, false, WrapMode::PingPong, "a b"},   // the turn at 2.0 fires "a" once
      {0.5, 0.25, false, WrapMode::Loop, ""},      // going backwards fires nothing
  };
  for (const auto& k : cases)
    EXPECT_EQ(passed(clip, k.from, k.to, k.includeFrom, k.mode), k.expected)
        << k.from << ".." << k.to << " mode " << static_cast<int>(k.mode);
}

TEST(AnimationClip, HugeSpansAndEmptyClipsStayBounded) {
  AnimationClip tiny("tiny", 0.001f);
  tiny.addEvent(0.0f, "t");
  std::vector<const AnimationEvent*> out;
  tiny.eventsBetween(0.0, 1000.0, false, WrapMode::Loop, out, 8);
  EXPECT_LE(out.size(), 8u);

  AnimationClip empty("empty");
  empty.addEvent(0.0f, "start");
  EXPECT_EQ(passed(empty, 0, 0, true, WrapMode::Loop), "start");
  EXPECT_EQ(passed(empty, 0, 5, false, WrapMode::Loop), "");
}

}  // namespace
}  // namespace qv
