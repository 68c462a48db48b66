// Rigid bodies: falling and resting, forces against impulses, kinematic pushing, drag, constraints, sleep.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace qv::test {
namespace {

// One shape and the height at which its centre should settle. For a centred shape that is half its
// height: the box of height 2 rests at 1.0, the capsule of height 1.6 at 0.8.
struct RestCase {
  const char* name;
  std::function<void(GameObject&)> addShape;
  float restHeight;  // centre above the floor's top
  bool upright = false;  // kept from toppling: a capsule on its round end
};

class RestingHeight : public PhysicsWorldTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingHeight, ABodyDroppedOnAStaticBoxComesToRestOnItsTop) {
  GameObject* body = nullptr;
  // The builder stores the body's address in the outer local, which the checks after the load then
  // use.
  load([&](Scene& s) {
    makeFloor(s, 1.0f);
    body = &s.create("body");
    body->transform().setPosition({0.3f, 4.0f, -0.2f});
    GetParam().addShape(*body);
    body->add<Rigidbody>(2.0f).setFreezeRotation(GetParam().upright);
    body->add<ContactLog>(journal, "body");
  });
  // The longest fall here is 2.5 units, which takes about 0.7 s, so most of the four seconds is
  // left for settling.
  seconds(4.0);
  glm::vec3 p = body->transform().position();
  EXPECT_NEAR(p.y, 1.0f + GetParam().restHeight, 0.01f);
  EXPECT_NEAR(p.x, 0.3f, 1e-3f) << "a straight drop stays straight";
  EXPECT_NEAR(p.z, -0.2f, 1e-3f);
  EXPECT_LT(glm::length(body->get<Rigidbody>()->velocity()), 0.05f);
  // One enter and no exit means the contact held from the first touch: a bounce or a flickering
  // contact would log more.
  EXPECT_EQ(count(journal, "body:collision-enter:floor"), 1);
  EXPECT_EQ(count(journal, "body:collision-exit:floor"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingHeight,
    ::testing::Values(RestCase{"ball", [](GameObject& o) { o.add<SphereCollider>(0.5f); }, 0.5f},
                      RestCase{"box", [](GameObject& o) { o.add<BoxCollider>(glm::vec3(1.0f, 2.0f, 1.0f)); }, 1.0f},
                      RestCase{"standingCapsule", [](GameObject& o) { o.add<CapsuleCollider>(0.3f, 1.6f); }, 0.8f,
                               true},

                      RestCase{"offsetBox",
                               [](GameObject& o) {
                                 // The half height is 0.5 and the centre is shifted down by 0.25,
                                 // so the lowest face is 0.75 below the object's origin.
                                 o.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f, -0.25f, 0.0f));
                               },
                               0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

// Pushes once, on the first fixed step.
class PushOnce : public Behaviour {
 public:
  PushOnce(glm::vec3 v, ForceMode mode) : v_(v), mode_(mode) {}
  void fixedUpdate() override {
    // fixedUpdate runs on every fixed step. Without this flag the push would be repeated and the
    // velocity would keep growing.
    if (done_) return;
    done_ = true;
    get().addForce(v_, mode_);
  }
  // Dereferences without a check, so the object must have a Rigidbody by the time of its first
  // fixed step.
  Rigidbody& get() { return *gameObject().get<Rigidbody>(); }

 private:
  glm::vec3 v_;
  ForceMode mode_;
  bool done_ = false;
};

// One way of pushing and the speed it should give. Force and Impulse are divided by the mass, the
// other two are not; Force and Acceleration are also multiplied by the step length.
struct PushCase {
  const char* name;
  ForceMode mode;
  glm::vec3 push;
  bool atOnce;      // the velocity changes before any step
  float expectedX;  // dv.x after the step, with mass 2 and dt = 1/60
};

class Pushes : public PhysicsWorldTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, ChangeTheVelocityByTheRightAmountAndOnlyOnce) {
  const PushCase& c = GetParam();
  GameObject* body = nullptr;
  load([&](Scene& s) {
    body = &makeBall(s, {0, 0, 0});
    body->get<Rigidbody>()->setMass(2.0f);
    // Gravity is off so that the push is the only thing changing the velocity, and y can be
    // checked as exactly zero.
    body->get<Rigidbody>()->setUseGravity(false);
  });
  Rigidbody& rb = *body->get<Rigidbody>();
  steps(1);
  rb.addForce(c.push, c.mode);
  // Impulse and VelocityChange show in the velocity straight away, 12 / 2 = 6 for the impulse,
  // while Force and Acceleration still read zero until a step applies them.
  EXPECT_FLOAT_EQ(rb.velocity().x, c.atOnce ? c.expectedX : 0.0f);
  steps(1);
  EXPECT_NEAR(rb.velocity().x, c.expectedX, 1e-6f);
  // Were the force kept, each of these ten steps would add another 12 / 60 / 2 = 0.1.
  steps(10);
  EXPECT_NEAR(rb.velocity().x, c.expectedX, 1e-6f) << "a force acts for one step, not for ever";
  EXPECT_FLOAT_EQ(rb.velocity().y, 0.0f);
}

// The expected values are worked out with this step length, so it has to match the fixed step the
// world runs with.
constexpr float kDt = 1.0f / 60.0f;
INSTANTIATE_TEST_SUITE_P(
    Modes, Pushes,
    ::testing::Values(PushCase{"force", ForceMode::Force, {12, 0, 0}, false, 12.0f * kDt / 2.0f},
                      PushCase{"acceleration", ForceMode::Acceleration, {12, 0, 0}, false, 12.0f * kDt},
                      PushCase{"impulse", ForceMode::Impulse, {12, 0, 0}, true, 12.0f / 2.0f},
                      PushCase{"velocityChange", ForceMode::VelocityChange, {12, 0, 0}, true, 12.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A ball of mass 1 and radius 0.5 has a moment of inertia of 2/5 m r^2 = 0.1 about any axis.
TEST_F(PhysicsWorldTest, TorquesTurnABallByTheirModesRules) {
  struct Case {
    ForceMode mode;
    float torque;
    float spin;  // angular velocity about y after one step
  };
  GameObject* ball = nullptr;  // the scene is registered once: its builder must not capture loop locals
  // Force gives 3 / 60 / 0.1 = 0.5 and Impulse 0.5 / 0.1 = 5, both through the inertia.
  // Acceleration gives 3 / 60 = 0.05 and VelocityChange 2, whatever the inertia.
  for (const Case& c : {Case{ForceMode::Force, 3.0f, 3.0f * kDt / 0.1f}, Case{ForceMode::Acceleration, 3.0f, 3.0f * kDt},
                        Case{ForceMode::Impulse, 0.5f, 5.0f}, Case{ForceMode::VelocityChange, 2.0f, 2.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Loading again for each case gives a new ball at rest, so no spin carries over, and the
    // builder points ball at the new object.
    load([&](Scene& s) {
      ball = &makeBall(s, {0, 0, 0});
      ball->get<Rigidbody>()->setUseGravity(false);
      // Any angular drag would eat into the spin during the five extra steps and fail the second
      // check.
      ball->get<Rigidbody>()->setAngularDrag(0.0f);
    });
    ball->get<Rigidbody>()->addTorque({0, c.torque, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(ball->get<Rigidbody>()->angularVelocity().y, c.spin, 1e-4f);
    steps(5);
    EXPECT_NEAR(ball->get<Rigidbody>()->angularVelocity().y, c.spin, 1e-4f) << "torque lasts one step";
  }
}

TEST_F(PhysicsWorldTest, AForceAddedInFixedUpdateActsOnThatStep) {
  GameObject* body = nullptr;
  load([&](Scene& s) {
    body = &makeBall(s, {0, 0, 0});
    body->get<Rigidbody>()->setUseGravity(false);
    body->add<PushOnce>(glm::vec3(0, 0, 6), ForceMode::Force);
  });
  steps(1);
  // With mass 1, a force of 6 for 1/60 s gives 0.1. If forces from fixedUpdate waited for the next
  // step, this would still be zero.
  EXPECT_NEAR(body->get<Rigidbody>()->velocity().z, 6.0f * kDt, 1e-6f);
  EXPECT_GT(body->transform().position().z, 0.0f) << "the pose was written back to the transform";
}

// Moves its kinematic body along +x at a steady speed, by movePosition or through its transform.
class Conveyor : public Behaviour {
 public:
  Conveyor(bool viaTransform) : viaTransform_(viaTransform) {}
  void fixedUpdate() override {
    ++stepsDone;
    // The target is worked out from the start and the step count, not from the current position,
    // so a shove from the crate could not shift the path and would show as an error.
    glm::vec3 to = start + glm::vec3(speed * kDt * static_cast<float>(stepsDone), 0, 0);
    if (viaTransform_)
      transform().setPosition(to);
    else
      gameObject().get<Rigidbody>()->movePosition(to);
  }
  // Must equal the position the pusher is created at, or the first step would make it jump.
  glm::vec3 start{-2.0f, 0.5f, 0.0f};
  float speed = 1.0f;
  // Public because the test derives the expected position from it.
  int stepsDone = 0;

 private:
  bool viaTransform_;
};

class KinematicPush : public PhysicsWorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KinematicPush, AKinematicBodyPushesADynamicOneAndKeepsItsOwnPath) {
  GameObject* pusher = nullptr;
  GameObject* crate = nullptr;
  Conveyor* conveyor = nullptr;
  load([&](Scene& s) {
    makeFloor(s);
    pusher = &s.create("pusher");
    pusher->transform().setPosition({-2.0f, 0.5f, 0.0f});
    pusher->add<BoxCollider>(glm::vec3(1.0f, 1.0f, 2.0f));
    pusher->add<Rigidbody>(1.0f).setKinematic(true);
    conveyor = &pusher->add<Conveyor>(GetParam());
    crate = &s.create("crate");
    // Both boxes are one unit wide along x and start two apart, so at speed 1 the pusher closes
    // the gap of one unit in about a second and pushes for the other two.
    crate->transform().setPosition({0.0f, 0.5f, 0.0f});
    crate->add<BoxCollider>();
    crate->add<Rigidbody>(5.0f);
  });
  seconds(3.0);
  // Counts the steps that really ran instead of assuming three seconds' worth.
  float expectedX = -2.0f + kDt * static_cast<float>(conveyor->stepsDone);
  EXPECT_NEAR(pusher->transform().position().x, expectedX, 1e-4f) << "the crate does not push back";
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);
  float gap = crate->transform().position().x - pusher->transform().position().x;
  // Faces that just touch give a gap of exactly 1, so this allows an overlap of 0.03.
  EXPECT_GT(gap, 0.97f) << "the crate was pushed ahead, not passed through";
  EXPECT_LT(gap, 1.2f) << "and it was not flung away";
  EXPECT_GT(crate->get<Rigidbody>()->velocity().x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicPush, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "viaTransform" : "viaMovePosition"; });

TEST_F(PhysicsWorldTest, DragDecaysVelocityExponentially) {
  GameObject* body = nullptr;
  load([&](Scene& s) {
    body = &makeBall(s, {0, 10, 0});
    Rigidbody& rb = *body->get<Rigidbody>();
    rb.setUseGravity(false);
    rb.setDrag(1.0f);
    rb.setVelocity({4, 0, 0});
  });
  seconds(1.0);
  // After one second with drag 1 the speed is 4 / e, about 1.47.
  EXPECT_NEAR(body->get<Rigidbody>()->velocity().x, 4.0f * std::exp(-1.0f), 1e-3f);
}

TEST_F(PhysicsWorldTest, ConstraintsFreezeTheGivenAxes) {
  GameObject* body = nullptr;
  load([&](Scene& s) {
    body = &makeBall(s, {0, 10, 0});
    body->get<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  });
  Rigidbody& rb = *body->get<Rigidbody>();
  // Applied 0.4 above the centre and along z, so a free ball would turn about x. Along z it may
  // still move, which the check on z relies on.
  rb.addForceAtPosition({0, 0, 30}, {0, 10.4f, 0}, ForceMode::Impulse);  // off-centre: would spin it
  seconds(1.0);
  EXPECT_FLOAT_EQ(body->transform().position().y, 10.0f) << "gravity cannot move a frozen axis";
  EXPECT_GT(body->transform().position().z, 1.0f);
  EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
  // Rotation was frozen through setConstraints, and the freezeRotation getter must report it too.
  EXPECT_TRUE(rb.freezeRotation());
}

TEST_F(PhysicsWorldTest, ARestingBodyFallsAsleepAndAnImpulseWakesIt) {
  GameObject* body = nullptr;
  load([&](Scene& s) {
    makeFloor(s);
    body = &makeBall(s, {0, 0.6f, 0});
  });
  seconds(4.0);
  Rigidbody& rb = *body->get<Rigidbody>();
  EXPECT_TRUE(rb.isSleeping());
  // With mass 1 this sets it rising at 5 units a second, enough to lift it well over 0.6 within
  // five steps.
  rb.addForce({0, 5, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb.isSleeping());
  steps(5);
  EXPECT_GT(body->transform().position().y, 0.6f);
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  GameObject* body = nullptr;
  load([&](Scene& s) {
    body = &makeBall(s, {0, 0, 0});
    body->get<Rigidbody>()->setUseGravity(false);
    body->get<Rigidbody>()->setVelocity({1, 0, 0});
  });
  steps(10);
  // By now the ball has drifted about 0.17 along x. The new position replaces that, and the next
  // step moves it on from there by 1/60.
  body->transform().setPosition({5, 5, 5});
  steps(1);
  EXPECT_NEAR(body->transform().position().x, 5.0f + kDt, 1e-5f);
  EXPECT_FLOAT_EQ(body->transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(body->get<Rigidbody>()->velocity().x, 1.0f);
}

TEST_F(PhysicsWorldTest, BadValuesAreRefusedAndTheBodyKeepsWorking) {
  GameObject* body = nullptr;
  // Gravity stays on here, since the last check uses the fall to show that the body still works.
  load([&](Scene& s) { body = &makeBall(s, {0, 0, 0}); });
  Rigidbody& rb = *body->get<Rigidbody>();
  rb.setMass(-1.0f);
  rb.setMass(std::nanf(""));
  EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
  EXPECT_TRUE(w.engine.log().contains("mass"));
  float nan = std::nanf("");
  rb.setVelocity({nan, 0, 0});
  // Only x is bad, but the whole push must be dropped: an upward impulse of 1 would still have the
  // ball above its start after three steps, and the last check would fail.
  rb.addForce({nan, 1, 1}, ForceMode::Impulse);
  rb.movePosition({0, nan, 0});
  rb.setDrag(-3.0f);
  steps(3);
  EXPECT_TRUE(std::isfinite(body->transform().position().x));
  EXPECT_LT(body->transform().position().y, 0.0f) << "still falling";
}

}  // namespace
}  // namespace qv::test
