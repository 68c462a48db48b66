// The room's wiring, each piece seen from outside so that removing it shows: the worn items at the room's
// start and on opening the shop, taps on her while a panel is open, the talk-back's camera return, the sword
// under the style and skin buttons, and the needs: their clock on scene time, stroking across a clock step, the
// jump to a hundred, the first frame, the coin label, the warning at twenty, food at zero, pausing, and what
// every way out writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/ui/controlboton.h"
#include "game/room/micro_control.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

class RoomWiringTest : public ::testing::Test {
 protected:
  qv::Store& store() { return *world.w.store; }
  Interface& room() { return world.room(); }
  double sceneTime() { return world.w.engine.time().timeSinceLevelLoad; }
  // Runs until the scene has been loaded for `seconds`.
  void runTo(double seconds) {
    while (sceneTime() < seconds) world.step();
  }
  glm::vec2 body() { return world.screenOf({0.0f, 0.9f, 0.0f}); }
  int relaxes() { return SpineWorld::count(world.talk, "PoseHabla"); }

  SpineWorld world;
};

// [SECTION] worn and placed items

void wearSome(qv::Store& store) {
  store.setInt("Gafas", 2);
  store.setInt("GafaActual", 2);
  store.setInt("Sombreros", 1);
  store.setInt("SombreroActual", 1);
  store.setInt("dragon", 3);
  store.setInt("Orejas", 3);
}

void expectWorn(SpineWorld& world, const char* when) {
  for (const char* item : {"Gafas2", "Sombrero1", "dragon", "Orejas"})
    EXPECT_TRUE(world.obj(item).activeSelf()) << item << " " << when;
}

TEST_F(RoomWiringTest, WhatTheWardrobeSaysIsWornShowsFromTheRoomsStart) {
  wearSome(store());
  world.load("ActionCheck");
  expectWorn(world, "before the first frame");
}

TEST_F(RoomWiringTest, OpeningTheShopShowsWhatWasBoughtSinceTheRoomStarted) {
  world.enterRoom();
  EXPECT_FALSE(world.obj("dragon").activeSelf());
  wearSome(store());
  world.click("PulsaBotonTienda");
  expectWorn(world, "once the shop opened");
}

// [SECTION] taps on her while a panel is open

// A point of the screen where a press reaches her collider and no UI element: a tap the 3D view gets.
std::optional<glm::vec2> bareSpotOnHer(SpineWorld& world) {
  qv::Camera* cam = qv::Camera::main(world.w.engine);
  for (float y = 0.05f; y < 1.7f; y += 0.05f) {
    const glm::vec2 at = world.screenOf({0.0f, y, 0.0f});
    if (world.ui->raycast(at)) continue;
    const qv::Ray ray = cam->screenPointToRay(at);
    qv::RaycastHit hit;
    if (world.physics->raycast(ray.origin, ray.direction, 50.0f, hit) && hit.gameObject &&
        hit.gameObject->name() == "nirelle")
      return at;
  }
  return std::nullopt;
}

TEST_F(RoomWiringTest, ATapThatReachesHerWhileAPanelIsOpenDoesNotAnnoyHer) {
  struct Case {
    const char* name;
    const char* opener;
    std::vector<const char*> coversToLift;  // UI that would catch the tap first, put aside to reach the guard itself
  };
  for (const Case& c : {Case{"nothing open", nullptr, {}}, Case{"games panel", "PulsaJuegos", {}},
                        Case{"shop", "PulsaBotonTienda", {"PanelOscuro", "TiendaVis"}}}) {
    SCOPED_TRACE(c.name);
    SpineWorld w;
    w.enterRoom();
    if (c.opener) w.click(c.opener);
    w.run(0.5);
    for (const char* cover : c.coversToLift) w.obj(cover).setActive(false);
    const std::optional<glm::vec2> at = bareSpotOnHer(w);
    ASSERT_TRUE(at) << "no bare spot on her";
    w.w.platform.pointerDown(*at);
    w.step();
    w.w.platform.pointerUp(*at);
    w.step();
    EXPECT_EQ(SpineWorld::count(w.heroine, "Enfadada"), c.opener ? 0 : 1);
  }
}

// [SECTION] the talk-back's camera

// Each press brings the camera back eight seconds after itself, whatever later presses do.
TEST_F(RoomWiringTest, TheCameraComesBackEightSecondsAfterEachPressEvenWhenAnotherRecordingHasBegun) {
  world.enterRoom();
  qv::Camera& cam = *qv::Camera::main(world.w.engine);
  world.click("PulsaBotonHabla");
  const double t0 = world.w.engine.time().time;
  while (world.w.engine.time().time < t0 + 7.5) world.step();
  ASSERT_FALSE(world.get<MicroControl>("microgameobject").Grabando) << "the first recording is over";
  world.click("PulsaBotonHabla");
  ASSERT_TRUE(world.get<MicroControl>("microgameobject").Grabando);
  ASSERT_FLOAT_EQ(cam.fieldOfView(), 13.8f);
  while (world.w.engine.time().time < t0 + 8.05) world.step();
  EXPECT_FLOAT_EQ(cam.fieldOfView(), Interface::kFieldOfView) << "the first press's return";
}

// [SECTION] the sword

TEST_F(RoomWiringTest, TheStyleButtonsAndTheSkinButtonsLeaveTheSwordInHerHand) {
  store().setInt("Espada", 3);
  world.enterRoom();
  // Each panel's button puts the sword at rest itself; the buttons inside them leave it where it is.
  const std::pair<const char*, std::vector<const char*>> panels[] = {
      {"PulsaBotonPeloCorto",
       {"BtnPeloCorto", "BtnPeloLargo", "BtnPeloMedio", "BtnPeloFlequillo", "BtnPeloCasco", "BtnPeloElfo"}},
      {"PulsaBotonPelo", {"CambiaPiel0", "CambiaPiel1", "CambiaPiel2"}},
  };
  for (const auto& [panel, buttons] : panels) {
    world.click(panel);
    for (const char* button : buttons) {
      room().CambiaEspada(true);
      ASSERT_TRUE(world.obj("Espada2").activeSelf());
      world.click(button);
      EXPECT_TRUE(world.obj("Espada2").activeSelf()) << button;
      EXPECT_FALSE(world.obj("Espada").activeSelf()) << button;
    }
  }
}

// [SECTION] the needs

// The clock runs on the seconds since the room loaded: the app's own clock has long passed its marks.
TEST_F(RoomWiringTest, TheNeedsClockCountsTheRoomsTimeNotTheApps) {
  world.load("intro");
  world.run(7.3);   // the app's 15 s mark falls 7.7 s into the room
  world.load("ActionCheck");
  runTo(14.9);
  EXPECT_FLOAT_EQ(room().ComidaF, 63.0f);
  EXPECT_FLOAT_EQ(room().EstadoFlo, 60.0f);
  runTo(15.1);
  EXPECT_NEAR(room().ComidaF, 63.0f - 0.22f, 1e-4f);
  EXPECT_NEAR(room().EstadoFlo, 59.5f, 1e-4f);
}

// Stroked across a clock step, her mood does not fall, and every button shows its value at the step.
TEST_F(RoomWiringTest, AClockStepWhileSheIsStrokedKeepsHerMoodAndRefreshesEveryButton) {
  world.enterRoom();
  runTo(13.0);
  world.w.platform.pointerDown(body());
  runTo(15.3);
  EXPECT_TRUE(room().TocaCuerpo);
  EXPECT_NEAR(room().EstadoFlo, 60.0f + 2.3f * 0.2f, 0.01f) << "no half point off while stroked";
  EXPECT_EQ(room().Comida, 62);
  EXPECT_EQ(world.get<controlboton>("BtnComida").InfoVal, 62) << "62 is no multiple of five: only the refresh";
  world.w.platform.pointerUp(body());
  world.step();
}

// Reaching 99 jumps to 100; once she has come down, it happens again in the same visit, but not within two
// seconds of a clock step.
TEST_F(RoomWiringTest, TheJumpToAHundredRepeatsLaterInTheVisitButWaitsOutAClockStep) {
  store().setInt("Estado", 98);
  world.enterRoom();
  world.w.platform.pointerDown(body());
  runTo(6.0);
  world.w.platform.pointerUp(body());
  world.step();
  ASSERT_EQ(room().Estado, 100);
  ASSERT_EQ(relaxes(), 1);

  runTo(15.2);   // the step takes half a point off: 99.5
  EXPECT_EQ(room().Estado, 99);
  world.w.platform.pointerDown(body());
  runTo(16.9);   // the step's action still runs: no jump yet
  EXPECT_EQ(room().Estado, 99);
  EXPECT_EQ(relaxes(), 1);
  runTo(17.2);
  EXPECT_EQ(room().Estado, 100);
  EXPECT_EQ(relaxes(), 2);
  world.w.platform.pointerUp(body());
  world.step();
}

// The first frame sends the values read at the start, then reads the store again for what other starts wrote.
TEST_F(RoomWiringTest, TheFirstFrameShowsTheStartValuesThenTakesWhatOtherStartsWrote) {
  world.load("ActionCheck");
  store().setInt("Estado", 30);   // as a start step after the room's own would
  world.step();
  EXPECT_EQ(world.get<controlboton>("BtnEstado").InfoVal, 60);
  EXPECT_EQ(room().Estado, 30);
}

TEST_F(RoomWiringTest, TheCoinLabelShowsTheStoredCoinsAtEachClockStep) {
  world.enterRoom();
  store().setInt("puntos", 777);
  runTo(14.9);
  EXPECT_EQ(world.text("tPuntos"), "5000") << "the shop's first coins, from the first frame";
  runTo(15.1);
  EXPECT_EQ(world.text("tPuntos"), "777");
}

TEST_F(RoomWiringTest, AMoodOfExactlyTwentyIsNoWarningAndNineteenAndAHalfIs) {
  store().setInt("Estado", 21);
  world.enterRoom();
  runTo(30.1);   // two steps: 20.5, then 20
  EXPECT_FLOAT_EQ(room().EstadoFlo, 20.0f);
  EXPECT_EQ(world.get<controlboton>("BtnEstado").InfoVal, 20);
  EXPECT_FALSE(world.get<controlboton>("BtnEstado").ringShown());
  EXPECT_EQ(SpineWorld::count(world.heroine, "Enfadada"), 0);
  runTo(45.1);
  EXPECT_EQ(SpineWorld::count(world.heroine, "Enfadada"), 1);
}

TEST_F(RoomWiringTest, StrokingHerWithNoFoodLeftKeepsTheFoodAtZero) {
  store().setInt("Comida", 0);
  world.enterRoom();
  world.w.platform.pointerDown(body());
  runTo(12.0);   // long enough to take a whole point, before any clock step
  EXPECT_EQ(room().ComidaF, 0.0f);
  world.w.platform.pointerUp(body());
  world.step();
  world.click("Salir");
  EXPECT_EQ(store().getInt("Comida", -1), 0);
}

TEST_F(RoomWiringTest, APauseSavesNothingOfTheRoom) {
  world.enterRoom();
  runTo(15.5);
  world.w.engine.pause();
  world.w.engine.resume();
  for (const char* key : {"Estado", "Suenio", "Comida", "Pelo", "Ojos", "Fondo", "TipoPeloCorto"})
    EXPECT_FALSE(store().has(key)) << key;
}

// Every way out writes the needs as the room has them now (a clock step has changed each) and the looks, and
// leaves the coins to those who change them.
TEST_F(RoomWiringTest, EveryWayOutWritesTheNeedsAndLooksAsTheyAreNowAndNeverTheCoins) {
  for (const char* button : {"CargaNivel", "CargaNivelMemory", "CargaNivelMusical", "CargaNivelDuerme", "CargaNivelCome",
                             "CargaNivelRealidad", "CargaNivelJump", "CargaNivelConecta", "Salir"}) {
    SCOPED_TRACE(button);
    SpineWorld w;
    qv::Store& s = *w.w.store;
    s.setInt("Estado", 70);
    s.setInt("puntos", 1234);
    w.enterRoom();
    w.room().Fondo = 4;
    w.room().Ojos = 2;
    while (w.w.engine.time().timeSinceLevelLoad < 15.5) w.step();
    s.setInt("puntos", 2000);   // a purchase while the room is open; the label still shows 1234
    if (std::string(button) != "Salir") w.click("PulsaJuegos");
    w.click(button);
    EXPECT_EQ(s.getInt("Estado", -1), 69);
    EXPECT_EQ(s.getInt("Suenio", -1), 60);
    EXPECT_EQ(s.getInt("Comida", -1), 62);
    EXPECT_EQ(s.getInt("Fondo", -1), 4);
    EXPECT_EQ(s.getInt("Ojos", -1), 2);
    EXPECT_EQ(s.getInt("puntos", -1), 2000);
  }
}

}  // namespace
}  // namespace game::test
