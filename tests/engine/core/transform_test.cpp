// Transforms: local and world values, parenting, Euler helpers, look-at and rotations about axes.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  // The tolerance applies to each axis on its own, not to the distance, because rotations leave
  // small rounding errors where an exact 0 or 1 is expected.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") != (" << b.x << "," << b.y
                                       << "," << b.z << ")";
}

struct TransformFixture : ::testing::Test {
  TestWorld w;
  Scene* s = nullptr;
  void SetUp() override { s = &w.load("t", [](Scene&) {}); }
};

TEST_F(TransformFixture, WorldValuesComposeThroughParents) {
  GameObject& p = s->create("p");
  GameObject& c = s->create("c", &p);
  p.transform().setLocalPosition({10, 0, 0});
  p.transform().setLocalEulerAngles({0, 90, 0});
  p.transform().setLocalScale({2, 2, 2});
  c.transform().setLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), the 90
  // degree yaw turns it to (0, 0, -2), and the parent's position makes it (10, 0, -2).
  EXPECT_TRUE(near(c.transform().position(), {10, 0, -2}));
  EXPECT_TRUE(near(c.transform().lossyScale(), {2, 2, 2}));
  c.transform().setPosition({0, 0, 0});
  EXPECT_TRUE(near(c.transform().position(), {0, 0, 0}));
}

TEST_F(TransformFixture, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
  GameObject& a = s->create("a");
  GameObject& b = s->create("b");
  a.transform().setLocalPosition({5, 0, 0});
  b.transform().setLocalPosition({1, 1, 1});
  // Without a second argument the world pose stays, so the local position is solved again under a:
  // (1, 1, 1) - (5, 0, 0) = (-4, 1, 1). Passing false below keeps the local numbers instead, and
  // they become the world position.
  b.transform().setParent(&a.transform());
  EXPECT_TRUE(near(b.transform().position(), {1, 1, 1}));
  EXPECT_TRUE(near(b.transform().localPosition(), {-4, 1, 1}));
  b.transform().setParent(nullptr, false);
  EXPECT_TRUE(near(b.transform().position(), {-4, 1, 1}));
  EXPECT_FALSE(a.transform().setParent(&a.transform())) << "a cycle is refused";
  b.transform().setParent(&a.transform());
  EXPECT_FALSE(a.transform().setParent(&b.transform()));
}

TEST_F(TransformFixture, EulerDegreesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}, {80, 190, 300}};
  for (glm::vec3 e : cases) {
    GameObject& o = s->create("o");
    o.transform().setLocalEulerAngles(e);
    glm::quat back = quatFromEulerDegrees(o.transform().localEulerAngles());
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped and 1 means equal. The angles aren't compared directly, since one turn can be
    // written as several different triples.
    float d = std::abs(glm::dot(back, o.transform().localRotation()));
    EXPECT_NEAR(d, 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformFixture, YawTurnsForwardTowardsPlusX) {
  GameObject& o = s->create("o");
  o.transform().setEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(o.transform().forward(), {1, 0, 0}));
  o.transform().setEulerAngles({90, 0, 0});
  EXPECT_TRUE(near(o.transform().forward(), {0, -1, 0})) << "positive pitch looks down";
}

TEST_F(TransformFixture, LookAtPointsForwardAtTheTarget) {
  GameObject& o = s->create("o");
  o.transform().setPosition({1, 2, 3});
  // The last target stands straight above the object, where the view direction is parallel to the
  // Y axis and a cross product of the two is zero; forward must still come out as (0, 1, 0).
  const glm::vec3 targets[] = {{1, 2, 10}, {-5, 2, 3}, {4, 6, 3}, {1, 9, 3}};
  for (glm::vec3 t : targets) {
    o.transform().lookAt(t);
    EXPECT_TRUE(near(o.transform().forward(), glm::normalize(t - glm::vec3(1, 2, 3))));
  }
}

TEST_F(TransformFixture, TranslateAndRotateInOwnOrWorldSpace) {
  GameObject& o = s->create("o");
  o.transform().setEulerAngles({0, 90, 0});
  o.transform().translate({0, 0, 1}, Space::Self);
  EXPECT_TRUE(near(o.transform().position(), {1, 0, 0}));
  o.transform().translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(near(o.transform().position(), {1, 0, 1}));
  o.transform().rotate({0, 90, 0}, Space::World);
  EXPECT_TRUE(near(o.transform().forward(), {0, 0, -1}));
  // A quarter turn about Y sends X to -Z and Z to X, so (1, 0, 1) becomes (1, 0, -1).
  o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_TRUE(near(o.transform().position(), {1, 0, -1}));
}

}  // namespace
}  // namespace qv::test
