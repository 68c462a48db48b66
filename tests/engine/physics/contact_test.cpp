// Contact and trigger callbacks: order, who hears them, and safety when a side goes away mid-contact.
#include "tests/engine/physics/physics_fixture.h"

namespace qv::test {
namespace {

using Seq = std::vector<std::string>;

// A trigger zone at the origin and a ball that flies through it along +x without gravity.
struct Flyby {
  // Plain pointers to what the scene holds; buildFlyby fills them, and the tests' reactions use
  // them while the world steps.
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* ballLog = nullptr;
};

// The zone spans -1 to 1 and the ball has radius 0.25, so at 3 units a second from x = -3 they
// touch at x = -1.25 after about 0.58 s and part at x = 1.25 after about 1.42 s. Each run must
// last beyond that to see the Exit.
Flyby buildFlyby(Scene& s, Journal& j) {
  Flyby f;
  f.zone = &s.create("zone");
  f.zone->add<BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
  f.zoneLog = &f.zone->add<ContactLog>(j, "zone");
  f.ball = &makeBall(s, {-3.0f, 0.0f, 0.0f}, 0.25f);
  f.ball->get<Rigidbody>()->setUseGravity(false);
  f.ball->get<Rigidbody>()->setVelocity({3.0f, 0.0f, 0.0f});
  f.ballLog = &f.ball->add<ContactLog>(j, "ball");
  return f;
}

TEST_F(PhysicsWorldTest, APassThroughATriggerGivesEnterStayExitOnceEachInOrderToBothSides) {
  Flyby f;
  load([&](Scene& s) { f = buildFlyby(s, journal); });
  seconds(2.5);
  // Only Stay entries are folded, so a repeated Enter or Exit would show up as an extra entry and
  // fail the comparison.
  EXPECT_EQ(folded(journal, "zone"), (Seq{"trigger-enter:ball", "trigger-stay:ball", "trigger-exit:ball"}));
  EXPECT_EQ(folded(journal, "ball"), (Seq{"trigger-enter:zone", "trigger-stay:zone", "trigger-exit:zone"}));
  // Folding hides how often Stay came, so the raw journal is counted to show that it repeats
  // during the overlap.
  EXPECT_GT(count(journal, "zone:trigger-stay:ball"), 10);
  EXPECT_GT(f.ball->transform().position().x, 3.0f) << "a trigger never stops what passes through";
  EXPECT_FLOAT_EQ(f.ball->get<Rigidbody>()->velocity().x, 3.0f);
  EXPECT_EQ(physics.touchingPairs(), 0u);
}

struct LeaveCase {
  const char* name;
  std::function<void(Flyby&)> leave;  // run inside the ball's own onTriggerEnter
  bool zoneHearsExit;                 // a side hears the Exit when its object is still active
  bool ballHearsExit;
};

// Joins the physics fixture to the parameter, so each way of leaving runs with a new world and an
// empty journal.
class LeavingInsideACallback : public PhysicsWorldTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInsideACallback, EachSideThatCanStillHearGetsExactlyOneExitAfterItsEnter) {
  Flyby f;
  load([&](Scene& s) { f = buildFlyby(s, journal); });
  bool acted = false;
  // The reaction is set after loading but before the first step, so it is in place for the first
  // Enter. The flag is raised before leave runs, so an Enter arriving during that call cannot
  // start it again.
  f.ballLog->react = [&](const std::string& phase, ContactLog&) {
    if (phase != "trigger-enter" || acted) return;
    acted = true;
    GetParam().leave(f);
  };
  seconds(2.5);
  ASSERT_TRUE(acted);
  // Enter is required on both sides, even on the one that is about to disappear. The ASSERT leaves
  // only this lambda, so a silent side does not stop the other from being checked.
  auto expectSide = [&](const std::string& label, const std::string& other, bool hearsExit) {
    SCOPED_TRACE(label);
    Seq seq = folded(journal, label);
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.front(), "trigger-enter:" + other);
    EXPECT_EQ(count(journal, label + ":trigger-enter:" + other), 1);
    EXPECT_EQ(count(journal, label + ":trigger-exit:" + other), hearsExit ? 1 : 0);
    if (hearsExit) {
      EXPECT_EQ(seq.back(), "trigger-exit:" + other) << "nothing after the Exit";
    }
  };
  expectSide("zone", "ball", GetParam().zoneHearsExit);
  expectSide("ball", "zone", GetParam().ballHearsExit);
  EXPECT_EQ(physics.touchingPairs(), 0u);
}

// Destroying or deactivating an object silences its own behaviours, so only the other side hears
// the Exit. Disabling just the collider leaves the object active, so both sides still hear it. The
// name in each case becomes part of the test's name and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingInsideACallback,
    ::testing::Values(
        LeaveCase{"destroyAtEndOfFrame", [](Flyby& f) { f.ball->scene().destroy(*f.ball); }, true, false},
        LeaveCase{"destroyNow", [](Flyby& f) { f.ball->scene().destroyNow(*f.ball); }, true, false},
        LeaveCase{"deactivate", [](Flyby& f) { f.ball->setActive(false); }, true, false},
        LeaveCase{"disableCollider", [](Flyby& f) { f.ball->get<SphereCollider>()->setEnabled(false); }, true, true},
        LeaveCase{"destroyTheZone", [](Flyby& f) { f.zone->scene().destroyNow(*f.zone); }, false, true},
        LeaveCase{"disableTheZone", [](Flyby& f) { f.zone->get<BoxCollider>()->setEnabled(false); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, TheZoneDestroyingTheBallInsideItsOwnEnterStillGivesItsExit) {
  Flyby f;
  load([&](Scene& s) { f = buildFlyby(s, journal); });
  // The zone is told before the ball, so the ball can vanish between the two halves of one Enter.
  // The zone must still get its Exit, with no Stay between, and the ball must not be called at
  // all.
  f.zoneLog->react = [&](const std::string& phase, ContactLog&) {
    if (phase == "trigger-enter" && !f.ball->isDestroyed()) f.ball->scene().destroyNow(*f.ball);
  };
  seconds(2.0);
  EXPECT_EQ(folded(journal, "zone"), (Seq{"trigger-enter:ball", "trigger-exit:ball"}));
  EXPECT_EQ(folded(journal, "ball"), Seq{}) << "the ball was gone before its turn came";
}

// The body sits on the parent and the only collider on its child, so this separates the collider's
// object from the body's object. The floor's logs name the skin, because the other side is
// identified by its collider's object.
TEST_F(PhysicsWorldTest, CollisionCallbacksReachEveryBehaviourOnBothObjectsAndTheBodysObject) {
  GameObject* skin = nullptr;
  Collider* skinCollider = nullptr;
  ContactLog* muted = nullptr;
  load([&](Scene& s) {
    GameObject& floor = makeFloor(s);
    floor.add<ContactLog>(journal, "floor1");
    floor.add<ContactLog>(journal, "floor2");
    muted = &floor.add<ContactLog>(journal, "muted");
    muted->setEnabled(false);
    GameObject& ball = s.create("ball");
    ball.transform().setPosition({0, 2, 0});
    ball.add<Rigidbody>();
    ball.add<ContactLog>(journal, "body");
    skin = &s.create("skin", &ball);
    skinCollider = &skin->add<SphereCollider>(0.5f);
    skin->add<ContactLog>(journal, "skin1");
    skin->add<ContactLog>(journal, "skin2");
  });
  seconds(2.0);
  EXPECT_EQ(count(journal, "floor1:collision-enter:skin"), 1);
  EXPECT_EQ(count(journal, "floor2:collision-enter:skin"), 1);
  EXPECT_EQ(count(journal, "skin1:collision-enter:floor"), 1);
  EXPECT_EQ(count(journal, "skin2:collision-enter:floor"), 1);
  EXPECT_EQ(count(journal, "body:collision-enter:floor"), 1) << "the rigidbody's object hears its children's contacts";
  EXPECT_TRUE(folded(journal, "muted").empty()) << "a disabled behaviour hears nothing";

  auto* skinLog = skin->getAll<ContactLog>()[0];
  // The first recorded Collision is the Enter, so it holds the speed at impact; one from a later
  // Stay would describe a ball that has already been slowed or stopped.
  const Collision& hit = skinLog->collisions.front();
  EXPECT_EQ(hit.thisCollider, skinCollider);
  EXPECT_EQ(hit.rigidbody, nullptr) << "the floor is static";
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f) << "normals point from the other side towards this one";
    // The height gets a looser tolerance than the normal because the shapes may overlap slightly
    // when the contact is found.
    EXPECT_NEAR(p.point.y, 0.0f, 0.03f);
    EXPECT_EQ(p.thisCollider, skinCollider);
  }
  // The ball's lower edge falls 1.5 before it touches. With a gravity of 9.81 that gives about
  // 5.4, comfortably over the limit.
  EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the floor rose at the ball at the speed of its fall";
  EXPECT_GT(hit.impulse.y, 0.0f);

  // The same impact seen from the floor: the collider field now names the skin, and both the
  // normal and the relative velocity change sign.
  ContactLog* floorLog = skin->scene().find("floor")->getAll<ContactLog>()[0];
  ASSERT_FALSE(floorLog->collisions.empty());
  const Collision& floorSide = floorLog->collisions.front();
  EXPECT_EQ(floorSide.collider, skinCollider);
  EXPECT_NEAR(floorSide.contacts.front().normal.y, -1.0f, 1e-4f);
  EXPECT_LT(floorSide.relativeVelocity.y, -4.0f);
}

TEST_F(PhysicsWorldTest, DisablingTheFloorMidContactGivesExitAndTheBallFalls) {
  GameObject* floor = nullptr;
  GameObject* ball = nullptr;
  load([&](Scene& s) {
    floor = &makeFloor(s);
    // The ball starts exactly at its resting height, so the contact begins without a fall and half
    // a second is enough for both Enter and Stay.
    ball = &makeBall(s, {0, 0.5f, 0});
    ball->add<ContactLog>(journal, "ball");
  });
  seconds(0.5);
  ASSERT_EQ(folded(journal, "ball"), (Seq{"collision-enter:floor", "collision-stay:floor"}));
  // The change is made between steps, not inside a callback, and the Exit must still arrive once
  // stepping goes on.
  floor->get<BoxCollider>()->setEnabled(false);
  seconds(0.5);
  EXPECT_EQ(folded(journal, "ball"), (Seq{"collision-enter:floor", "collision-stay:floor", "collision-exit:floor"}));
  EXPECT_LT(ball->transform().position().y, -0.5f) << "nothing holds it up any more (and it was woken)";
}

TEST_F(PhysicsWorldTest, ABallThatDestroysItselfOnImpactLeavesTheFloorWithEnterAndExit) {
  GameObject* ball = nullptr;
  load([&](Scene& s) {
    makeFloor(s).add<ContactLog>(journal, "floor");
    ball = &makeBall(s, {0, 2, 0});
    // The log writes its journal entry before it calls react, so the ball's own Enter is recorded
    // although the ball is destroyed during it. The floor outlives the ball and must be told that
    // the contact ended.
    ball->add<ContactLog>(journal, "ball").react = [&](const std::string& phase, ContactLog& self) {
      if (phase == "collision-enter") self.scene().destroyNow(self.gameObject());
    };
    ball->add<ContactLog>(journal, "ball2");  // comes after the destroy: must not be called on a dead object
  });
  seconds(2.0);
  EXPECT_EQ(folded(journal, "floor"), (Seq{"collision-enter:ball", "collision-exit:ball"}));
  EXPECT_EQ(folded(journal, "ball"), (Seq{"collision-enter:floor"}));
  EXPECT_TRUE(folded(journal, "ball2").empty());
}

TEST_F(PhysicsWorldTest, KinematicAgainstStaticIsNoCollisionButAKinematicTriggerStillReports) {
  // Both boxes reach from -0.1 to 0.9, so they overlap the floor by 0.1 from the start, and being
  // kinematic they are neither pulled down nor pushed out. They stand 3 apart and do not touch
  // each other. The trigger flag is the difference that decides whether the floor hears of them.
  load([&](Scene& s) {
    makeFloor(s).add<ContactLog>(journal, "floor");
    GameObject& lift = s.create("lift");
    lift.transform().setPosition({0, 0.4f, 0});
    lift.add<BoxCollider>();
    lift.add<Rigidbody>().setKinematic(true);
    GameObject& sensor = s.create("sensor");
    sensor.transform().setPosition({3, 0.4f, 0});
    sensor.add<BoxCollider>().setTrigger(true);
    sensor.add<Rigidbody>().setKinematic(true);
    sensor.add<ContactLog>(journal, "sensor");
  });
  steps(5);
  EXPECT_EQ(count(journal, "floor:collision-enter:lift"), 0) << "a kinematic body resting on the floor is not news";
  EXPECT_EQ(count(journal, "sensor:trigger-enter:floor"), 1);
  EXPECT_EQ(count(journal, "floor:trigger-enter:sensor"), 1);
}

}  // namespace
}  // namespace qv::test
