// Ray casts: nearest hit, point, normal and distance, triggers and layers, every hit in order, bad rays.
#include <cmath>

#include "engine/physics/physics_layer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace qv::test {
namespace {

// Along +x from the origin: a trigger box at x=2, a box on layer 3 at x=4, a ball body at x=6, a box at x=8.
struct RaycastTest : PhysicsWorldTest {
  // GoogleTest builds a new fixture for each test, so every test starts from this same row of
  // colliders, and a test may move or disable one without affecting the others.
  RaycastTest() {
    load([&](Scene& s) {
      auto box = [&](const char* name, float x) -> GameObject& {
        GameObject& o = s.create(name);
        o.transform().setPosition({x, 0, 0});
        o.add<BoxCollider>();
        return o;
      };
      box("trigger", 2).get<BoxCollider>()->setTrigger(true);
      box("layered", 4).add<PhysicsLayer>(3);
      // Kinematic, so gravity cannot pull the ball off the x axis if the world steps.
      makeBall(s, {6, 0, 0}).get<Rigidbody>()->setKinematic(true);
      box("far", 8);
    });
  }
};

TEST_F(RaycastTest, ReturnsTheNearestColliderWithPointNormalAndDistance) {
  RaycastHit hit;
  // With the mask and trigger arguments left at their defaults the trigger counts as a hit. Its
  // box is one unit wide and centred at x=2, so the near face is at 1.5 and its normal points back
  // along the ray.
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, PhysicsSystem::kInfinity, hit));
  EXPECT_EQ(hit.gameObject->name(), "trigger");
  EXPECT_EQ(hit.collider, hit.gameObject->get<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

TEST_F(RaycastTest, TriggersLayersAndDistanceFilterWhatIsHit) {
  struct Case {
    uint32_t mask;
    bool triggers;
    float maxDistance;
    const char* expected;  // null: nothing
    float distance;
  };
  // Each layer is one bit of the mask, so this keeps every bit but bit 3 and hides only the
  // "layered" box.
  const uint32_t notLayer3 = PhysicsSystem::kAllLayers & ~(1u << 3);
  for (const Case& c : {Case{PhysicsSystem::kAllLayers, false, 100.0f, "layered", 3.5f},
                        Case{notLayer3, false, 100.0f, "ball", 5.5f},
                        Case{notLayer3, true, 100.0f, "trigger", 1.5f},
                        Case{1u << 3, true, 100.0f, "layered", 3.5f},
                        Case{PhysicsSystem::kAllLayers, false, 3.0f, nullptr, 0.0f},
                        Case{0u, true, 100.0f, nullptr, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " triggers " << c.triggers << " max " << c.maxDistance);
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must come back in world units. The layered
    // box is still expected at 3.5, not at 1.75, and the limit of 3 still falls short of it.
    bool found = physics.raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, hit, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    // After a miss there is no gameObject to read, so the checks below must be skipped.
    if (!found) continue;
    EXPECT_EQ(hit.gameObject->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  }
  RaycastHit ballHit;
  ASSERT_TRUE(physics.raycast({6, 5, 0}, {0, -1, 0}, 10.0f, ballHit));
  EXPECT_EQ(ballHit.rigidbody, ballHit.gameObject->get<Rigidbody>()) << "a body's hit names its rigidbody";
  EXPECT_NEAR(ballHit.normal.y, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirst) {
  // Cast from the far end, so nearest first is the reverse of the order in which the scene was
  // built.
  std::vector<RaycastHit> hits = physics.raycastAll({10, 0, 0}, {-1, 0, 0});
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"far", "ball", "layered", "trigger"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  // Refusing triggers drops one of the four hits.
  EXPECT_EQ(physics.raycastAll({10, 0, 0}, {-1, 0, 0}, 100.0f, PhysicsSystem::kAllLayers, false).size(), 3u);
}

TEST_F(RaycastTest, SeesATransformMovedThisFrameAndADisabledColliderNot) {
  GameObject* far = w.engine.scene()->find("far");
  // No step runs between this move and the ray, so the query itself has to pick up the new pose.
  // The near face is then at z=-4.5.
  far->transform().setPosition({0, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20.0f, hit));
  EXPECT_EQ(hit.gameObject, far);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  far->get<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20.0f));
}

TEST_F(RaycastTest, BadRaysFindNothing) {
  float nan = std::nanf("");
  // One hit is shared by all the calls below, so a write by any of them would show in the last
  // check.
  RaycastHit hit;
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 10.0f, hit));
  EXPECT_FALSE(physics.raycast({nan, 0, 0}, {1, 0, 0}, 10.0f, hit));
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, nan, 0}, 10.0f, hit));
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, -1.0f, hit));
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, nan, hit));
  EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {0, 0, 0}).empty());
  EXPECT_EQ(hit.collider, nullptr) << "a miss leaves the hit untouched";
}

}  // namespace
}  // namespace qv::test
