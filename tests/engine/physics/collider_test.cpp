// Colliders: the transform's scale on every shape, bounds, changes at run time, and copies made by clone().
#include "engine/physics/physics_layer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace qv::test {
namespace {

// Each test builds its objects in a load() callback, keeps pointers to them, and then measures the
// outcome from outside: world bounds, where a ray hits, or the height at which a body comes to
// rest. Most of the expected numbers follow from size times scale plus the scaled centre offset.
// Tests that change something at run time step the world again before they look at positions. This
// helper compares vectors one component at a time, so a failure shows which axis is off.
void expectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(PhysicsWorldTest, TheTransformsScaleAppliesToEveryShape) {
  struct Case {
    const char* name;
    glm::vec3 scale;
    std::function<void(GameObject&)> add;
    glm::vec3 boundsSize;
  };
  // A sphere stays round, so it takes the largest scale: diameter 1 times 3 gives 3 on every axis.
  // A capsule scales its height along its own axis and its radius by the larger of the other two:
  // radius 0.25 times 2 gives a width of 1, height 2 times 3 gives 6. Height never drops below the
  // diameter, so 0.4 with radius 0.5 measures 1. A negative scale mirrors the box but its size
  // stays positive.
  std::vector<Case> cases = {
      {"box", {2, 4, 0.5f}, [](GameObject& o) { o.add<BoxCollider>(glm::vec3(1, 1, 2)); }, {2, 4, 1}},
      {"sphere", {1, 3, 2}, [](GameObject& o) { o.add<SphereCollider>(0.5f); }, {3, 3, 3}},
      {"capsule", {2, 3, 1}, [](GameObject& o) { o.add<CapsuleCollider>(0.25f, 2.0f); }, {1, 6, 1}},
      {"capsuleAlongX", {2, 3, 1},
       [](GameObject& o) { o.add<CapsuleCollider>(0.25f, 2.0f, CapsuleCollider::Axis::X); }, {4, 1.5f, 1.5f}},
      {"shortCapsule", {1, 1, 1}, [](GameObject& o) { o.add<CapsuleCollider>(0.5f, 0.4f); }, {1, 1, 1}},
      {"mirrored", {-2, 1, 1}, [](GameObject& o) { o.add<BoxCollider>(); }, {2, 1, 1}},
  };
  std::vector<GameObject*> objs;
  load([&](Scene& s) {
    float x = 0;
    for (const Case& c : cases) {
      GameObject& o = s.create(c.name);
      o.transform().setPosition({x, 10, 0});
      o.transform().setLocalScale(c.scale);
      c.add(o);
      objs.push_back(&o);
      x += 10;
    }
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Aabb b = objs[i]->get<Collider>()->bounds();
    expectVec(b.size(), cases[i].boundsSize);
    expectVec(b.center(), {10.0f * static_cast<float>(i), 10, 0});
    // A ray straight down from above meets the scaled top face.
    RaycastHit hit;
    // Neighbours stand 10 apart and the widest is 4, so each ray can only meet its own object.
    // Bounds alone could be right while the simulated shape kept its old size; the ray checks that
    // shape too.
    ASSERT_TRUE(physics.raycast({10.0f * static_cast<float>(i), 20, 0}, {0, -1, 0}, 30.0f, hit));
    EXPECT_EQ(hit.gameObject, objs[i]);
    EXPECT_NEAR(hit.point.y, 10.0f + cases[i].boundsSize.y / 2, 1e-3f);
  }
}

TEST_F(PhysicsWorldTest, AScaledBodyRestsAtItsScaledHeightAndRisesWhenItGrows) {
  GameObject* crate = nullptr;
  load([&](Scene& s) {
    makeFloor(s);
    crate = &s.create("crate");
    crate->transform().setPosition({0, 3, 0});
    crate->transform().setLocalScale({2, 4, 2});
    crate->add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 0.25f, 0));  // the centre scales too: 1 up
    crate->add<Rigidbody>();
  });
  seconds(3.0);
  // The box is 1 times 4 high, so its half height is 2, and its centre sits 0.25 times 4 = 1 above
  // the object's origin. The origin therefore rests at 2 - 1 = 1.
  EXPECT_NEAR(crate->transform().position().y, 2.0f - 1.0f, 0.01f);
  crate->transform().setLocalScale({2, 8, 2});
  // Doubling the height puts the box's bottom at 1 + 2 - 4 = -1, inside the floor. The body has to
  // be pushed out, up to an origin height of 2.
  seconds(3.0);
  EXPECT_NEAR(crate->transform().position().y, 4.0f - 2.0f, 0.01f);
}

TEST_F(PhysicsWorldTest, AChildColliderUnderAScaledParentIsScaledAndPlacedByIt) {
  GameObject* child = nullptr;
  load([&](Scene& s) {
    GameObject& parent = s.create("parent");
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setLocalScale(glm::vec3(2.0f));
    child = &s.create("child", &parent);
    child->transform().setLocalPosition({1, 0, 0});
    child->add<BoxCollider>();
  });
  // The parent's scale also stretches the child's local offset: 1 + 2 times 1 = 3. The unit box
  // becomes 2 wide, so its face towards the ray is at x = 4.
  Aabb b = child->get<Collider>()->bounds();
  expectVec(b.center(), {3, 0, 0});
  expectVec(b.size(), {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({10, 0, 0}, {-1, 0, 0}, 20.0f, hit));
  EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, ResizingAColliderAtRunTimeTakesEffect) {
  GameObject* ball = nullptr;
  load([&](Scene& s) {
    makeFloor(s);
    ball = &makeBall(s, {0, 0.5f, 0});
  });
  seconds(1.0);
  // The larger sphere reaches 1 below the floor's top at the old height, so the ball must rise
  // from 0.5 to 1.5.
  ball->get<SphereCollider>()->setRadius(1.5f);
  ball->get<SphereCollider>()->setRadius(-2.0f);  // refused
  seconds(2.0);
  EXPECT_FLOAT_EQ(ball->get<SphereCollider>()->radius(), 1.5f);
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.01f);
}

TEST_F(PhysicsWorldTest, CloneCopiesCollidersAndBodiesWithTheirSettings) {
  GameObject* original = nullptr;
  load([&](Scene& s) {
    makeFloor(s);
    original = &s.create("crate");
    original->transform().setPosition({-3, 1, 0});
    BoxCollider& box = original->add<BoxCollider>(glm::vec3(1, 2, 1), glm::vec3(0, 0.5f, 0));
    box.setFriction(0.2f);
    box.setBounciness(0.7f);
    Rigidbody& rb = original->add<Rigidbody>(3.0f);
    rb.setDrag(0.5f);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    original->add<PhysicsLayer>(4);
    GameObject& sensor = s.create("sensor", original);
    sensor.add<SphereCollider>(2.0f).setTrigger(true);
  });
  // The clone is made in the running scene, then moved 6 away from the original before any step,
  // which keeps the two crates and their sensors of radius 2 apart.
  GameObject& copy = w.engine.scene()->clone(*original);
  copy.transform().setPosition({3, 1, 0});
  auto* box = copy.get<BoxCollider>();
  auto* rb = copy.get<Rigidbody>();
  ASSERT_TRUE(box && rb);
  EXPECT_EQ(box->size(), glm::vec3(1, 2, 1));
  EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(box->friction(), 0.2f);
  EXPECT_FLOAT_EQ(box->bounciness(), 0.7f);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_TRUE(rb->freezeRotation());
  // The layer is read through the collider, so this covers both the copied component and the
  // collider's use of it.
  EXPECT_EQ(box->layer(), 4);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Collider* sensor = copy.transform().find("sensor")->gameObject().get<Collider>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->attachedRigidbody(), rb) << "the copy's child collider belongs to the copy's body";

  // The sensor sphere reaches below the floor, so a copy that lost its trigger flag would be held
  // up too high here.
  seconds(2.0);
  EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.01f) << "box of height 2, centre 0.5 up";
  EXPECT_NEAR(original->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(copy.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, AddingARigidbodyLaterMakesTheObjectsCollidersMoveWithIt) {
  GameObject* obj = nullptr;
  load([&](Scene& s) {
    obj = &s.create("obj");
    obj->transform().setPosition({0, 5, 0});
    obj->add<BoxCollider>();
    s.create("part", obj).add<SphereCollider>(0.5f, glm::vec3(0, 1, 0));
  });
  steps(10);
  EXPECT_FLOAT_EQ(obj->transform().position().y, 5.0f) << "static without a body";
  // Both colliders already exist without a body, and the new one must take over the object's own
  // collider as well as the child's.
  Rigidbody& rb = obj->add<Rigidbody>();
  EXPECT_EQ(obj->get<BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(obj->transform().find("part")->gameObject().get<Collider>()->attachedRigidbody(), &rb);
  steps(10);
  EXPECT_LT(obj->transform().position().y, 5.0f);
  RaycastHit hit;
  // The part's sphere spans 0.5 to 1.5 above the body's origin while the box ends at 0.5, so a ray
  // from above meets the part first.
  ASSERT_TRUE(physics.raycast(obj->transform().position() + glm::vec3(0, 5, 0), {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.gameObject->name(), "part") << "the child part moved down with its body";
}

}  // namespace
}  // namespace qv::test
