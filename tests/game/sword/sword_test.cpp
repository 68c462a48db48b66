// The sword game "Locomotion" on its real scene, stepped on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/gui/gui.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "game/scenes/locomotion_scene.h"
#include "game/scenes/scene_names.h"
#include "game/state/class_wide.h"
#include "game/state/store_keys.h"
#include "game/sword/chanentrena.h"
#include "game/sword/enemigos_manager.h"
#include "game/sword/mueve_heroina.h"
#include "game/sword/mueve_zombie.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

class SwordGame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.w.store->setInt(keys::kPuntos, 40);
    world.load(scenes::kLocomotion);
    world.step(2);
  }
  chanentrena& her() { return world.get<chanentrena>(chanentrena::Obj::Heroine); }
  void play() {
    ASSERT_TRUE(world.get<qv::UiButton>(chanentrena::Msg::Jugar).click());
    world.step();
  }
  int zombies() const { return static_cast<int>(world.w.engine.scene()->findAllWithTag("Enemy").size()); }
  // A zombie's weapon touching her trigger, as the physics reports it.
  void weaponTouch() {
    qv::GameObject& w = world.w.engine.scene()->create("Garra");
    w.setTag(std::string(MueveZombie::kArmaTag));
    her().onTriggerEnter(w.add<qv::SphereCollider>(0.1f));
  }

  GameWorld world;
};

TEST(SwordRules, PayoutCapsTheScoreAndAddsItToTheCoinsThereWere) {
  struct Case {
    int score;
    bool hadCoins;
    int coins;
    int stored;
  } cases[] = {
      {620, true, 0, 500}, {35, true, 0, 35}, {35, false, 0, 35}, {620, false, 0, 500},
      {500, true, 120, 620}, {501, true, 120, 620}, {0, true, 7, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chanentrena::payout(c.score, c.hadCoins, c.coins), c.stored) << c.score << " with " << c.coins;
}

TEST(SwordRules, HudScaleIsTheWholePartOfDpiOver144AndAtLeastOne) {
  const std::pair<float, float> cases[] = {{0, 1}, {100, 1}, {143, 1}, {144, 1}, {287, 1}, {288, 2}, {300, 2}, {432, 3}};
  for (auto [dpi, s] : cases) EXPECT_EQ(chanentrena::scaleForDpi(dpi), s) << "dpi " << dpi;
  // A tall window at a low dpi still gets a HUD that fills its share; a high dpi keeps its own.
  EXPECT_EQ(chanentrena::hudScale(1.0f, 480.0f), 1.0f);
  EXPECT_EQ(chanentrena::hudScale(1.0f, 1080.0f), 2.25f);
  EXPECT_EQ(chanentrena::hudScale(3.0f, 1080.0f), 3.0f);
}

// The music plays only when the stored setting is exactly 1.
TEST(SwordMusic, PlaysOnlyWhenTheStoredSettingIsOn) {
  const std::pair<int, bool> cases[] = {{-1, true}, {0, true}, {1, false}, {2, true}};  // -1: no key
  for (auto [setting, muted] : cases) {
    GameWorld world;
    if (setting >= 0) world.w.store->setInt(keys::kMusica, setting);
    world.load(scenes::kLocomotion);
    world.step(2);
    EXPECT_EQ(world.get<qv::AudioSource>(chanentrena::Obj::Music).mute(), muted) << "Musica " << setting;
  }
}

TEST_F(SwordGame, NothingMovesOrComesBeforeThePlayButton) {
  glm::vec3 at = world.obj(chanentrena::Obj::Heroine).transform().position();
  glm::quat turn = world.obj(chanentrena::Obj::Pickup).transform().rotation();
  world.w.platform.keyDown("w");
  world.run(12.0);
  world.w.platform.keyUp("w");
  EXPECT_EQ(world.obj(chanentrena::Obj::Heroine).transform().position(), at);
  EXPECT_EQ(world.obj(chanentrena::Obj::Pickup).transform().rotation(), turn);
  EXPECT_EQ(zombies(), 0);
  EXPECT_TRUE(world.obj("Inicio").activeSelf());
  EXPECT_FALSE(her().EsFinal());

  play();
  EXPECT_FALSE(world.obj("Inicio").activeSelf());
  EXPECT_EQ(zombies(), 4);
  EXPECT_EQ(world.w.engine.service<ClassWide>().EnemigosManager.Numero, 4);
  world.w.platform.keyDown("w");
  world.run(0.5);
  world.w.platform.keyUp("w");
  EXPECT_GT(world.obj(chanentrena::Obj::Heroine).transform().position().z, at.z + 0.5f);
  EXPECT_NE(world.obj(chanentrena::Obj::Pickup).transform().rotation(), turn);
}

// The keys and a controller's stick walk her along the camera's axes: away from it, towards it, to the
// screen's left and right; the stick's tilt sets the pace.
TEST_F(SwordGame, KeysAndTheControllerStickWalkHerAlongTheView) {
  play();
  auto& mover = world.get<MueveHeroina>(chanentrena::Obj::Heroine);
  // (ahead, right) weights of the wanted direction
  struct Case {
    const char* key;
    glm::vec2 stick;
    glm::vec2 want;
  } cases[] = {
      {"w", {}, {1, 0}}, {"up", {}, {1, 0}}, {"s", {}, {-1, 0}}, {"a", {}, {0, -1}}, {"left", {}, {0, -1}},
      {"d", {}, {0, 1}}, {nullptr, {0, 1}, {1, 0}}, {nullptr, {0.5f, 0}, {0, 0.5f}}, {nullptr, {-1, 0}, {0, -1}},
  };
  for (const Case& c : cases) {
    if (c.key) world.w.platform.keyDown(c.key);
    world.w.engine.input().setStick(c.stick);
    world.step();
    glm::vec3 f = world.obj("Main Camera").transform().forward();
    glm::vec3 ahead = glm::normalize(glm::vec3(f.x, 0, f.z));
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));  // the engine's right of forward
    glm::vec3 want = ahead * c.want.x + right * c.want.y;
    glm::vec3 got = mover.direccion();
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-3) << (c.key ? c.key : "stick") << " " << c.stick.x << "," << c.stick.y;
    if (c.key) world.w.platform.keyUp(c.key);
    world.w.engine.input().setStick(glm::vec2(0.0f));
    world.step();
  }
}

// The countdown runs from the play button and is worked out in the frame step; at 0 the score is paid once.
TEST_F(SwordGame, TheEndPaysTheCappedScoreOnceAndSwitchesTheControlsOff) {
  her().Duracion = 3;
  play();
  world.run(1.5);
  EXPECT_EQ(her().Regresivo, 2);
  her().Puntos = 620;
  world.run(1.6);
  EXPECT_TRUE(her().EsFinal());
  EXPECT_EQ(world.w.store->getInt(keys::kPuntos), 540);
  EXPECT_EQ(her().Puntos, 540);  // the end screen shows the new total
  EXPECT_FALSE(world.get<qv::Canvas>("Mandos").enabled());
  her().RecibePuntos(30);  // nothing scores once the time is up
  world.run(2.0);
  EXPECT_EQ(world.w.store->getInt(keys::kPuntos), 540);
  EXPECT_EQ(her().Puntos, 540);
}

// The HUD: the seconds left and the score while it runs, the screen's red flash for a moment after a hit, and at
// the end the new coin total alone in large figures.
TEST_F(SwordGame, TheHudShowsTheClockTheFlashAndAtTheEndTheCoins) {
  auto& gui = *world.w.engine.system<qv::Gui>();
  const float s = chanentrena::hudScale(chanentrena::scaleForDpi(world.w.engine.input().dpi()),
                                        static_cast<float>(gui.screenSize().y));
  auto flashes = [&] {
    for (const auto& c : gui.drawList().commands)
      if (c.kind == qv::GuiDrawKind::Fill && c.rect.width == static_cast<float>(gui.screenSize().x) && c.colour.r > 0.9f &&
          c.colour.g < 0.5f && c.colour.a > 0.0f)
        return true;
    return false;
  };
  her().Duracion = 20;
  play();
  world.run(1.1);
  const qv::GuiDrawCommand* clock = gui.drawList().findText("19");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->fontSize, static_cast<float>(static_cast<int>(30 * s)));
  EXPECT_FALSE(flashes());
  weaponTouch();
  world.step();
  EXPECT_TRUE(flashes());
  world.run(0.5);
  EXPECT_FALSE(flashes());
  her().Puntos = 25;
  world.run(19.5);
  ASSERT_TRUE(her().EsFinal());
  const qv::GuiDrawCommand* total = gui.drawList().findText("65");  // 40 coins before, 25 won
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->fontSize, static_cast<float>(static_cast<int>(100 * s)));
  EXPECT_EQ(gui.drawList().findText("0"), nullptr);  // no clock, no pain bar
}

TEST_F(SwordGame, WithNoCoinsStoredThePayoutWritesTheCappedScore) {
  world.w.store->deleteAll();
  her().Duracion = 1;
  play();
  her().Puntos = 35;
  world.run(1.2);
  ASSERT_TRUE(world.w.store->has(keys::kPuntos));
  EXPECT_EQ(world.w.store->getInt(keys::kPuntos), 35);
}

TEST_F(SwordGame, LeavingBeforeTheEndPaysNothingAndGoesBackToTheRoom) {
  play();
  her().Puntos = 90;
  world.pressBack();
  world.run(1.0);
  EXPECT_EQ(world.scene(), scenes::kActionCheck);
  EXPECT_EQ(world.w.store->getInt(keys::kPuntos), 40);
}

// Ten hits fill the pain bar; the eleventh halves the score (rounding down) and empties it.
TEST_F(SwordGame, TheEleventhHitHalvesTheScore) {
  play();
  her().Puntos = 37;
  for (int hit = 1; hit <= 10; ++hit) {
    weaponTouch();
    EXPECT_EQ(her().Dolor, hit);
    her().Recibe = 0.0f;
  }
  EXPECT_EQ(her().Puntos, 37);
  weaponTouch();
  EXPECT_EQ(her().Dolor, 0);
  EXPECT_EQ(her().Puntos, 18);
  world.step();
  EXPECT_EQ(world.get<qv::Animator>(chanentrena::Obj::Heroine).nextState(0), chanentrena::States::Knocked);
}

// After a hit she is safe while the protection (10, falling by 4 a second) lasts: 2.5 s.
TEST_F(SwordGame, AHitWithinTwoAndAHalfSecondsOfTheLastDoesNothing) {
  play();
  weaponTouch();
  ASSERT_EQ(her().Dolor, 1);
  world.run(2.4);
  weaponTouch();
  EXPECT_EQ(her().Dolor, 1);
  world.run(0.15);
  weaponTouch();
  EXPECT_EQ(her().Dolor, 2);
}

// The sword hurts a zombie only within 0.3 s of an attack; five hits kill it for 5 + 30 points.
TEST_F(SwordGame, TheSwordHurtsOnlyRightAfterAnAttackAndTheFifthHitKills) {
  play();
  qv::GameObject& z = *makeZombie(*world.w.engine.scene());
  z.transform().setPosition({3, 0, 3});
  world.step();
  auto& zombie = *z.get<MueveZombie>();
  int alive = world.w.engine.service<ClassWide>().EnemigosManager.Numero;

  z.send(MueveZombie::Msg::TakeDamage, 20);
  EXPECT_EQ(zombie.currentHealth, 100);
  EXPECT_EQ(her().Puntos, 0);
  her().Ataca1();
  world.run(0.25);
  z.send(MueveZombie::Msg::TakeDamage, 20);
  EXPECT_EQ(zombie.currentHealth, 80);
  EXPECT_EQ(her().Puntos, 1);
  world.run(0.1);  // the attack is over
  z.send(MueveZombie::Msg::TakeDamage, 20);
  EXPECT_EQ(zombie.currentHealth, 80);

  for (int i = 0; i < 4; ++i) {
    her().Ataca1();
    world.step();
    z.send(MueveZombie::Msg::TakeDamage, 20);
  }
  EXPECT_TRUE(zombie.isDead);
  EXPECT_EQ(her().Puntos, 35);
  EXPECT_EQ(world.w.engine.service<ClassWide>().EnemigosManager.Numero, alive - 1);
  her().Ataca1();
  z.send(MueveZombie::Msg::TakeDamage, 20);  // a dead zombie scores no more
  EXPECT_EQ(her().Puntos, 35);
  float y = z.transform().position().y;
  std::weak_ptr<qv::GameObject> gone = z.weak();
  world.run(1.0);
  EXPECT_GT(z.transform().position().y, y + 1.5f);  // it floats off
  world.run(3.5);
  EXPECT_TRUE(gone.expired() || gone.lock()->isDestroyed());  // and is gone four seconds after its death
}

// Through the physics: the sword in her hand touches a zombie in front of her only when she swings.
TEST_F(SwordGame, ASwingOfTheSwordInHerHandHitsTheZombieInFrontOfHer) {
  play();
  world.obj("EspadaPlayer").setActive(true);
  qv::GameObject& z = *makeZombie(*world.w.engine.scene());
  const glm::vec3 inFront = world.obj(chanentrena::Obj::Heroine).transform().position() + glm::vec3(0.1f, 0, 0.75f);
  z.transform().setPosition(inFront);
  auto& zombie = *z.get<MueveZombie>();
  world.run(0.5);
  EXPECT_EQ(zombie.currentHealth, 100);
  EXPECT_FALSE(world.obj("EspadaPlayer").get<qv::Collider>()->enabled());
  her().Ataca1();
  EXPECT_TRUE(world.obj("EspadaPlayer").get<qv::Collider>()->enabled());
  world.run(0.2);
  EXPECT_EQ(zombie.currentHealth, 80);
  EXPECT_EQ(her().Puntos, 1);
  EXPECT_GT(glm::distance(z.transform().position(), inFront), 0.1f);  // pushed away
  // Back against the sword, held still: resting there does nothing, and the next swing hits it again.
  auto& body = *z.get<qv::Rigidbody>();
  for (int i = 0; i < 30; ++i) {
    z.transform().setPosition(inFront);
    body.setVelocity(glm::vec3(0.0f));
    world.step();
  }
  EXPECT_EQ(zombie.currentHealth, 80);
  // Between swings the sword touches nothing: walking past a coffin or a zombie with it makes no clonk, no hit.
  EXPECT_FALSE(world.obj("EspadaPlayer").get<qv::Collider>()->enabled());
  her().Ataca1();
  world.run(0.2);
  EXPECT_EQ(zombie.currentHealth, 60);
}

// The whole road through the physics: she walks onto the sword and picks it up, the zombies come to her and
// their swings reach her trigger.
TEST_F(SwordGame, SheWalksOntoTheSwordAndTheZombiesReachHer) {
  play();
  qv::GameObject& sword = world.obj("EspadaPlayer");
  EXPECT_FALSE(sword.activeSelf());
  world.w.platform.keyDown("up");
  world.run(1.6);
  world.w.platform.keyUp("up");
  EXPECT_TRUE(sword.activeSelf());
  world.run(0.3);
  EXPECT_EQ(world.w.engine.scene()->find(chanentrena::Obj::Pickup), nullptr);

  world.run(12.0);
  EXPECT_GT(her().Dolor, 0);
  EXPECT_LE(zombies(), EnemigosManager::kMaximo);
}

// The spawner tops the zombies up to four, one every ten seconds, at the next point in turn.
TEST_F(SwordGame, TheSpawnerKeepsAtMostFourZombies) {
  play();
  auto& spawner = world.get<EnemigosManager>("EnemigosManager");
  world.run(10.5);
  EXPECT_EQ(zombies(), 4);
  EXPECT_EQ(spawner.cual, 0);
  spawner.Numero() = 3;  // one has died
  world.run(10.0);
  EXPECT_EQ(spawner.Numero(), 4);
  EXPECT_EQ(spawner.cual, 1);
  EXPECT_EQ(zombies(), 5);  // the dead one is still in the scene here: only the count matters
  her().Regresivo = 0;
  her().Duracion = 0;
  spawner.Numero() = 0;
  world.run(10.0);
  EXPECT_EQ(spawner.Numero(), 0);  // no spawns once the time is up
}

}  // namespace
}  // namespace game::test
