// The room's toy and companions: the dragon on the real room (placed or not, its clips after a tap, a miss),
// and the toy and the ball on small fixtures with a floor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/assets/sounds.h"
#include "game/room/ia_dragonpeq.h"
#include "game/room/pelota.h"
#include "game/room/totoro.h"
#include "game/scenes/companions.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

glm::vec2 screenOf(GameWorld& world, glm::vec3 p) {
  glm::vec3 s = qv::Camera::main(world.w.engine)->worldToScreenPoint(p);
  return {s.x, s.y};
}

void tapAt(GameWorld& world, glm::vec2 at) {
  world.w.platform.pointerDown(at);
  world.step();
  world.w.platform.pointerUp(at);
  world.step();
}

TEST(Dragon, ShownInTheRoomOnlyWhenPlaced) {
  for (int key : {0, 1, 3}) {
    SCOPED_TRACE("dragon " + std::to_string(key));
    GameWorld world;
    world.w.store->setInt("dragon", key);
    world.load("ActionCheck");
    world.step();
    EXPECT_EQ(world.obj("dragon").activeInHierarchy(), key == 3);
  }
}

class PlacedDragon : public ::testing::Test {
 protected:
  void SetUp() override {
    world.w.store->setInt("dragon", 3);
    world.load("ActionCheck");
    world.run(2.0);  // settled on the floor, one clip check done
  }
  std::string clip() { return world.get<qv::Animation>("dragon").leadingClip(); }
  glm::vec2 onDragon() { return screenOf(world, world.obj("dragon").transform().position() + glm::vec3(0, 0.22f, 0)); }
  GameWorld world;
};

TEST_F(PlacedDragon, ATapMakesItHopAndFlinchThenRunThenWait) {
  ASSERT_EQ(clip(), IADragonpeq::kWait);
  world.w.engine.log().drain();
  glm::vec3 before = world.obj("dragon").transform().position();
  tapAt(world, onDragon());
  EXPECT_EQ(clip(), IADragonpeq::kHurt);
  auto lines = world.w.engine.log().drain();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dragon"), lines.end()) << "the name of what the tap hit";
  world.run(0.1);
  EXPECT_GT(world.obj("dragon").transform().position().y, before.y + 0.01f) << "a hop";
  EXPECT_LT(world.obj("dragon").transform().position().z, before.z) << "back, away from the camera";
  std::vector<std::string> seen{clip()};
  for (int i = 0; i < 8; ++i) {
    world.run(0.5);
    if (clip() != seen.back()) seen.push_back(clip());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"sj001_hurt", "sj001_run", "sj001_wait"}));
  EXPECT_FALSE(world.get<IADragonpeq>("dragon").tocado);
}

TEST_F(PlacedDragon, AMissLeavesItAlone) {
  tapAt(world, onDragon() + glm::vec2(-150.0f, 120.0f));
  world.run(2.0);
  EXPECT_EQ(clip(), IADragonpeq::kWait);
  EXPECT_FALSE(world.get<IADragonpeq>("dragon").tocado);
}

// A floor, a camera, and what the test adds.
void floorAndCamera(qv::Scene& s) {
  s.create("Suelo").add<qv::BoxCollider>(glm::vec3(6, 0.02f, 6), glm::vec3(0, -0.01f, 0));  // thin, as the room's
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  cam.add<qv::Camera>();
  cam.transform().setPosition({0, 1, 4});
  cam.transform().setEulerAngles({0, 180, 0});
}

TEST(Toy, KnocksOnLandingAndComesBackStillWhenItFallsOutOfTheRoom) {
  GameWorld world;
  world.w.load("toy", [](qv::Scene& s) {
    floorAndCamera(s);
    qv::GameObject& toy = s.create("totoro");
    toy.transform().setPosition({0, 0.6f, 0});
    toy.add<qv::SphereCollider>(0.2f);
    toy.add<qv::Rigidbody>(1.0f);
    makeToy(toy);
  });
  qv::GameObject& toy = world.obj("totoro");
  auto& source = world.get<qv::AudioSource>("totoro");
  size_t knocks = 0;
  for (int i = 0; i < 40; ++i) {
    world.step();
    knocks = std::max(knocks, source.oneShotsPlaying());
  }
  EXPECT_GE(knocks, 1u) << "the knock on landing";
  // Knocked out of the room hard: over the edge and fast down. Put back with that speed, it would go through
  // the thin floor in one step.
  toy.transform().setPosition({10, -0.9f, 0});
  toy.get<qv::Rigidbody>()->setVelocity({0, -40, 0});
  world.run(1.0);
  glm::vec3 p = toy.transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_GT(p.y, -0.05f);
  world.run(2.0);
  EXPECT_GT(toy.transform().position().y, -0.05f) << "it rests on the floor instead of falling through for ever";
  EXPECT_NEAR(toy.transform().position().x, 0.0f, 1e-3f);
}

TEST(Ball, OnlyTheFootPushesItAwayFromTheFoot) {
  for (const char* name : {"Pie", "Pies", "pie", "Mano"}) {
    SCOPED_TRACE(name);
    GameWorld world;
    world.w.load("ball", [name](qv::Scene& s) {
      floorAndCamera(s);
      qv::GameObject& ball = s.create("Pelota");
      ball.transform().setPosition({0, 0.15f, 0});
      ball.add<qv::SphereCollider>(0.15f);
      ball.add<qv::Rigidbody>(0.2f);
      ball.add<pelota>();
      qv::GameObject& foot = s.create(name);
      foot.transform().setPosition({-0.6f, 0.15f, 0});
      foot.add<qv::SphereCollider>(0.1f).setTrigger(true);
      auto& body = foot.add<qv::Rigidbody>(1.0f);
      body.setKinematic(true);
    });
    world.run(0.2);
    qv::GameObject& foot = world.obj(name);
    // The foot swings into the ball from its left.
    foot.transform().setPosition({-0.2f, 0.15f, 0});
    world.run(0.3);
    float vx = world.obj("Pelota").get<qv::Rigidbody>()->velocity().x;
    if (std::string(name) == "Pie")
      EXPECT_GT(vx, 1.0f) << "kicked away from the foot";
    else
      EXPECT_NEAR(vx, 0.0f, 1e-3f);
  }
}

TEST(Ball, TheRoomsBallIsKickedByTheHeroinesFootAndComesBackWhenItLeavesTheRoom) {
  GameWorld world;
  world.load("ActionCheck");
  world.run(0.5);
  qv::GameObject& ball = world.obj("Pelota");
  qv::GameObject& her = world.obj("nirelle");
  ASSERT_NE(ball.get<pelota>(), nullptr);
  glm::vec3 home = ball.transform().position();
  EXPECT_LT(std::abs(ball.get<qv::Rigidbody>()->velocity().y), 0.05f) << "it rests on the floor";
  // Her right foot a little to the ball's -x side: she steps into it. (The box round her legs, there for pokes,
  // would shove the ball before her foot reaches it: the kick is the foot's.)
  her.get<qv::BoxCollider>()->setEnabled(false);
  glm::vec3 foot = world.obj("Pie").transform().position();
  EXPECT_LT(foot.y, 0.1f) << "at her foot";
  const glm::vec3 stands = her.transform().position();
  her.transform().setPosition(her.transform().position() + glm::vec3(home.x - 0.22f - foot.x, 0.0f, home.z - foot.z));
  world.step();
  her.transform().setPosition(her.transform().position() + glm::vec3(0.15f, 0.0f, 0.0f));
  world.run(0.1);
  EXPECT_GT(ball.get<qv::Rigidbody>()->velocity().x, 1.0f) << "kicked away from her foot";
  // Out of the room, it comes back to its place.
  her.transform().setPosition(stands);
  ball.transform().setPosition({8.0f, -3.0f, 0.0f});
  world.run(1.0);
  EXPECT_NEAR(ball.transform().position().x, home.x, 1e-3f);
  EXPECT_NEAR(ball.transform().position().z, home.z, 1e-3f);
}

}  // namespace
}  // namespace game::test
