// The world as a whole: determinism, scenes loading and unloading with bodies in them, gravity and layers.
#include <cstring>

#include "engine/physics/physics_layer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace qv::test {
namespace {

// A pile of mixed bodies dropped onto a floor and a ramp, with some spin.
void buildPile(Scene& s) {
  makeFloor(s);
  GameObject& ramp = s.create("ramp");
  ramp.transform().setPosition({0, 1, 0});
  ramp.transform().setEulerAngles({0, 0, 20});
  ramp.add<BoxCollider>(glm::vec3(6, 0.5f, 6));
  // Everything about a body follows from its index, with no random numbers, so each run builds the
  // same pile. Body 7 is a sphere at x = -2 + 0.37 = -1.63, y = 3 + 6.3 = 9.3 and z = -1 + 0.82 =
  // -0.18.
  for (int i = 0; i < 24; ++i) {
    GameObject& o = s.create("body" + std::to_string(i));
    float fi = static_cast<float>(i);
    o.transform().setPosition({-2.0f + 0.37f * static_cast<float>(i % 6), 3.0f + 0.9f * fi, -1.0f + 0.41f * static_cast<float>(i % 5)});
    o.transform().setEulerAngles({fi * 17.0f, fi * 29.0f, fi * 7.0f});
    switch (i % 3) {
      case 0: o.add<BoxCollider>(glm::vec3(0.6f, 0.4f, 0.8f)); break;
      case 1: o.add<SphereCollider>(0.3f); break;
      default: o.add<CapsuleCollider>(0.2f, 0.9f, CapsuleCollider::Axis::Z); break;
    }
    Rigidbody& rb = o.add<Rigidbody>(0.5f + 0.1f * fi);
    rb.setAngularVelocity({0.3f * fi, -0.2f, 0.1f});
  }
}

// Poses of the pile, where the index is the body's number. Both vectors are filled in the same
// order on each run, which lets them be compared as raw memory.
struct Snapshot {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
};

// Builds a world of its own on each call, so two runs share no physics state and can only agree if
// the simulation repeats itself.
Snapshot runPile(int frames) {
  TestWorld w;
  w.engine.addSystem(std::make_unique<PhysicsSystem>(w.engine));
  w.load("pile", buildPile);
  // Each frame lasts exactly one fixed step, so the frame count sets how many steps are simulated.
  w.step(frames, static_cast<double>(w.engine.time().fixedDeltaTime));
  Snapshot snap;
  for (int i = 0; i < 24; ++i) {
    const Transform& t = w.engine.scene()->find("body" + std::to_string(i))->transform();
    snap.positions.push_back(t.position());
    snap.rotations.push_back(t.rotation());
  }
  return snap;
}

TEST(PhysicsDeterminism, TwoRunsFromTheSameStateGiveBitIdenticalPoses) {
  Snapshot a = runPile(300);
  Snapshot b = runPile(300);
  // The memcmp calls take their length from a, so b must be known to be as long before they read
  // it.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  // Compares bits with no tolerance: a difference in the last digit of one coordinate is a
  // failure.
  EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(glm::vec3)), 0);
  EXPECT_EQ(std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(glm::quat)), 0);
  // And the pile really moved: a frozen world would pass the comparison too.
  Snapshot early = runPile(10);
  EXPECT_NE(std::memcmp(a.positions.data(), early.positions.data(), a.positions.size() * sizeof(glm::vec3)), 0);
}

TEST_F(PhysicsWorldTest, MoreRestingContactsThanTheWorldKeepsReadyStillEachHoldTheirBody) {
  // 400 balls apart on one floor: a contact each, more than the world's ready-made pool holds, so most are
  // made as they come. Every ball must land on the floor and stay there, none sinking through it.
  constexpr int kSide = 20;
  load([](Scene& s) {
    makeFloor(s);
    // Lays the balls out in rows of twenty, one unit apart. Ball 45 goes to x = -9.5 + 5 and z =
    // -9.5 + 2. With a radius of 0.25 neighbours never touch, so the floor is the only contact
    // each has.
    for (int i = 0; i < kSide * kSide; ++i)
      makeBall(s, {-9.5f + static_cast<float>(i % kSide), 0.8f, -9.5f + static_cast<float>(i / kSide)}, 0.25f,
               "ball" + std::to_string(i));
  });
  seconds(1.0);
  for (int i = 0; i < kSide * kSide; ++i) {
    const std::string name = "ball" + std::to_string(i);
    EXPECT_NEAR(w.engine.scene()->find(name)->transform().position().y, 0.25f, 0.02f) << name;
  }
}

TEST_F(PhysicsWorldTest, AKeptBodySurvivesALoadAndLandsInTheNextScene) {
  GameObject* kept = nullptr;
  w.engine.registerScene("first", [&](Scene& s) {
    makeFloor(s, 0.0f, "firstFloor");
    GameObject& zone = s.create("firstZone");
    // The zone reaches 2 units from the origin. It holds the kept ball, while the local balls at
    // z=3 with radius 0.5 stay outside it.
    zone.add<BoxCollider>(glm::vec3(4)).setTrigger(true);
    zone.add<ContactLog>(journal, "firstZone");
    for (int i = 0; i < 5; ++i) makeBall(s, {2.0f * static_cast<float>(i) - 4.0f, 0.5f, 3.0f}, 0.5f, "local");
    kept = &makeBall(s, {0, 0.5f, 0}, 0.5f, "kept");
    kept->add<ContactLog>(journal, "kept");
    w.engine.keep(*kept);
  });
  w.engine.registerScene("second", [&](Scene& s) { makeFloor(s, -5.0f, "secondFloor"); });
  // Runs the builder at once, which sets kept before the checks use it.
  w.engine.loadSceneNow("first");
  seconds(1.0);
  EXPECT_EQ(count(journal, "kept:collision-enter:firstFloor"), 1);
  EXPECT_EQ(count(journal, "kept:trigger-enter:firstZone"), 1);

  // Only asks for the change; the step that follows carries it out, so the exits are checked after
  // that step.
  w.engine.loadScene("second");
  steps(1);
  EXPECT_EQ(count(journal, "kept:collision-exit:firstFloor"), 1) << "the kept side hears that the old floor left";
  EXPECT_EQ(count(journal, "kept:trigger-exit:firstZone"), 1);
  EXPECT_EQ(count(journal, "firstZone:trigger-exit:kept"), 0) << "the unloading scene hears nothing more";
  // The five local balls went with their scene, and the floor has a collider but no body, so just
  // the kept ball is counted.
  EXPECT_EQ(physics.registeredBodies(), 1u);
  EXPECT_EQ(physics.objectsInWorld(), 2) << "the kept ball and the new floor";

  seconds(3.0);
  // The new floor's top is at -5 and the radius is 0.5. The fall of 5 units takes about a second
  // of the three.
  EXPECT_NEAR(kept->transform().position().y, -4.5f, 0.01f);
  EXPECT_EQ(count(journal, "kept:collision-enter:secondFloor"), 1);
}

TEST_F(PhysicsWorldTest, UnloadingAndDestroyingEverythingMidContactIsSafe) {
  int built = 0;
  w.engine.registerScene("busy", [&](Scene& s) {
    ++built;
    makeFloor(s).add<ContactLog>(journal, "floor");
    GameObject& zone = s.create("zone");
    zone.add<BoxCollider>(glm::vec3(6)).setTrigger(true);
    // Destroys an object from inside its own contact callback, while the physics system is still
    // reporting that contact.
    zone.add<ContactLog>(journal, "zone").react = [](const std::string& phase, ContactLog& self) {
      if (phase == "trigger-stay") self.scene().destroy(self.gameObject());  // the zone goes mid-contact
    };
    // Each ball is 1.1 above the last and 0.3 to the side, so they fall onto one another and make
    // contacts between balls as well as with the floor.
    for (int i = 0; i < 8; ++i) {
      GameObject& b = makeBall(s, {0.3f * static_cast<float>(i), 0.5f + 1.1f * static_cast<float>(i), 0}, 0.5f);
      b.add<ContactLog>(journal, "ball").react = [i](const std::string& phase, ContactLog& self) {
        // The odd balls remove themselves immediately, not through a deferred destroy, so the
        // object is gone before the callback returns to the physics system.
        if (phase == "collision-stay" && i % 2) self.scene().destroyNow(self.gameObject());
      };
      // A child with its own collider, so that removing a ball also takes a second shape out of
      // the world.
      s.create("skin", &b).add<BoxCollider>(glm::vec3(0.5f));
    }
  });
  w.engine.loadSceneNow("busy");
  seconds(1.0);
  w.engine.loadScene("busy");  // reload with bodies still resting on the floor
  seconds(0.5);
  EXPECT_EQ(built, 2);
  EXPECT_GT(count(journal, "ball:collision-enter:floor"), 0);
  // An exit may be missing, since either side can be destroyed while touching, but there must
  // never be more exits than enters.
  EXPECT_EQ(count(journal, "zone:trigger-exit:ball") <= count(journal, "zone:trigger-enter:ball"), true);
  // Takes the floor away from under whatever still rests on it, then steps on to show the world
  // copes with that.
  w.engine.scene()->destroyNow(*w.engine.scene()->find("floor"));
  seconds(0.5);
  EXPECT_EQ(physics.touchingPairs() < 20, true);
}

TEST_F(PhysicsWorldTest, GravityCanBeChangedAndLayersCanBeKeptApart) {
  GameObject* ball = nullptr;
  GameObject* ghost = nullptr;
  load([&](Scene& s) {
    makeFloor(s).add<PhysicsLayer>(2);
    ball = &makeBall(s, {0, 1, 0});
    ghost = &makeBall(s, {3, 1, 0}, 0.5f, "ghost");
    ghost->add<PhysicsLayer>(1);
  });
  EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
  physics.setLayersCollide(1, 2, false);
  // Set as (1, 2) and read as (2, 1): the rule holds in both orders.
  EXPECT_FALSE(physics.layersCollide(2, 1));
  seconds(1.0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
  // One second of free fall from y=1 is about 4.9 units, so the ghost is far below this limit if
  // nothing stopped it.
  EXPECT_LT(ghost->transform().position().y, -1.0f) << "layer 1 falls through layer 2";

  physics.setGravity({0, 9.81f, 0});
  seconds(0.5);
  // Half a second at 9.81 upward lifts the ball from 0.5 to about 1.7. Had it stayed asleep, it
  // would still be at 0.5.
  EXPECT_GT(ball->transform().position().y, 1.0f) << "the resting (sleeping) ball felt the new gravity";
}

TEST(PhysicsWithoutSystem, CollidersAndBodiesOnAnEngineWithoutPhysicsAreInert) {
  // A plain TestWorld with no PhysicsSystem added, unlike runPile, so nothing here moves bodies.
  TestWorld w;
  GameObject* ball = nullptr;
  w.load("bare", [&](Scene& s) { ball = &makeBall(s, {0, 1, 0}); });
  Rigidbody& rb = *ball->get<Rigidbody>();
  rb.setVelocity({1, 2, 3});
  rb.addForce({0, 100, 0});
  w.step(10);
  // The velocity is stored and read back unchanged: neither the force nor gravity has altered it
  // after ten steps.
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
  EXPECT_EQ(ball->transform().position(), glm::vec3(0, 1, 0));
  // The bounds are still available without a physics world: a radius of 0.5 gives a width of 1.
  EXPECT_FLOAT_EQ(ball->get<Collider>()->bounds().size().x, 1.0f);
}

}  // namespace
}  // namespace qv::test
