// The room controller on the real room scene: the first-frame refresh, the needs clock, stroking, the mood at
// the top, the panels, the back key, every way out with its adverts and saving, and the loading guard.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui_text.h"
#include "game/ui/controlboton.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// Drives the room with clicks, touches and keys in a simulated world, then reads the result back
// from component fields, button labels, the store and the lists of messages that the heroine, the
// talk and the adverts received. Time moves only when a test calls a helper such as step (frames)
// or run (seconds), so the checks sit just before and just after each moment that matters. Stored
// values have to be set before the room is entered, because its start reads them. The message
// lists keep growing, so tests that compare a whole advert list clear it just before the action.
class RoomTest : public ::testing::Test {
 protected:
  qv::Store& store() { return *world.w.store; }
  // The clicks, the farewell and Relax are one-shots on this one source, so the number playing
  // tells whether a sound began. Its pitch is 1.2 for a farewell and 1.0 otherwise.
  qv::AudioSource& sounds() { return world.get<qv::AudioSource>("Interface"); }
  // Reads the number held by the button component, which can lag behind the room's own value
  // between refreshes. Tests compare the two to see whether a refresh took place.
  int shown(const std::string& button) { return world.get<controlboton>(button).InfoVal; }
  // The middle of the heroine's body on the screen.
  glm::vec2 body() { return world.screenOf({0.0f, 0.9f, 0.0f}); }

  // GoogleTest builds a new fixture for each test, so stored needs and message lists don't carry
  // over from one test to the next.
  SpineWorld world;
};

// Loading runs the starts but no frame. The needs already hold their defaults, 60, 61 and 63,
// while the labels still show the scene's own 60%. The first step copies the needs to the labels
// and sets BotonesOk.
TEST_F(RoomTest, EmptyStoreButtonsShowSixtyUntilTheFirstFrameThenTheNeeds) {
  world.load("ActionCheck");
  for (const char* b : {"BtnEstado", "BtnComida", "BtnSuenyo"}) EXPECT_EQ(world.text(b), "60%") << b;
  Interface& room = world.room();
  EXPECT_EQ(room.Estado, 60);
  EXPECT_EQ(room.Suenio(), 61);
  EXPECT_EQ(room.Comida, 63);
  EXPECT_FALSE(room.BotonesOk);

  world.step();
  EXPECT_EQ(world.text("BtnEstado"), "60%");
  EXPECT_EQ(world.text("BtnComida"), "63%");
  EXPECT_EQ(world.text("BtnSuenyo"), "61%");
  EXPECT_TRUE(room.BotonesOk);
  EXPECT_EQ(world.text("tPuntos"), "5000") << "the shop's first coins, written during its start";
}

TEST(RoomFirstFrame, PicksUpCoinsWrittenByOtherStartsAndShowsTheName) {
  SpineWorld world(SpineOptions{.firstCoins = true});
  // The name goes into the store before the load, since the label is expected to show it without a
  // single frame having run.
  world.w.store->setString("Nombre", "Ana");
  world.load("ActionCheck");
  EXPECT_EQ(world.text("tPuntos"), "0") << "read during the room's own start, before the shop wrote";
  EXPECT_EQ(world.text("Nombre"), "Ana");
  world.step();
  EXPECT_EQ(world.text("tPuntos"), "5000");
}

TEST_F(RoomTest, AfterFifteenSecondsAndTheBackKeyTheLoweredNeedsAreStoredAndTheTitleFollows) {
  world.enterRoom();
  world.run(15.5);
  Interface& room = world.room();
  // One mark has passed, at 15 s. It takes 0.22 from the food, 0.2 from the sleep and 0.5 from the
  // mood.
  EXPECT_NEAR(room.ComidaF, 63.0f - 0.22f, 1e-4f);
  EXPECT_NEAR(room.SuenioF, 61.0f - 0.2f, 1e-4f);
  EXPECT_NEAR(room.EstadoFlo, 59.5f, 1e-4f);
  EXPECT_TRUE(world.w.engine.log().contains("Suenio: 60.8"));

  world.ads.clear();
  world.w.platform.keyDown("back");
  world.step();
  // The fractions are cut off, not rounded: 59.5 is stored as 59, 60.8 as 60 and 62.78 as 62.
  EXPECT_EQ(store().getInt("Estado", -1), 59);
  EXPECT_EQ(store().getInt("Suenio", -1), 60);
  EXPECT_EQ(store().getInt("Comida", -1), 62);
  // With -1 as the fallback, a stored 0 can be told from a key that was not written at all.
  for (const char* key : {"Pelo", "Ojos", "Fondo", "TipoPeloCorto"}) EXPECT_EQ(store().getInt(key, -1), 0) << key;
  EXPECT_EQ(world.ads, Heard{"MuestraCompleto"});
  EXPECT_FLOAT_EQ(sounds().pitch(), 1.2f);
  EXPECT_EQ(sounds().oneShotsPlaying(), 1u) << "the farewell";
  EXPECT_EQ(room.Corriendo, 1);

  world.w.platform.keyUp("back");
  // The key press already took one frame, so this stops a little past 0.9 s, and the next run
  // crosses the one-second farewell after which the title loads.
  world.run(0.9);
  EXPECT_EQ(world.scene(), "ActionCheck");
  EXPECT_FALSE(world.active("Loading"));
  world.run(0.2);
  EXPECT_EQ(world.scene(), "intro");
}

TEST_F(RoomTest, TheClockTicksOncePerFifteenSecondMark) {
  world.enterRoom();
  world.run(14.9);
  EXPECT_FLOAT_EQ(world.room().ComidaF, 63.0f);
  // 14.9 + 16.0 = 30.9 s, which passes the marks at 15 s and 30 s. Two ticks take 2 x 0.22 from
  // the food and 2 x 0.5 from the mood.
  world.run(16.0);  // past the 30 s mark
  EXPECT_NEAR(world.room().ComidaF, 63.0f - 0.44f, 1e-4f);
  EXPECT_NEAR(world.room().EstadoFlo, 59.0f, 1e-4f);
  EXPECT_EQ(SpineWorld::count(world.w.engine.log().pending(), "Interface"), 2);
}

TEST_F(RoomTest, ButtonLabelsChangeAtATickOnlyOnMultiplesOfFive) {
  store().setInt("Estado", 56);
  store().setInt("Comida", 40);
  world.enterRoom();
  // One tick turns mood 56 into 55.5, shown as 55, a multiple of five, so its label changes. Food
  // goes from 40 to 39.78, cut to 39, so its label keeps the old 40.
  world.run(15.5);
  EXPECT_EQ(world.room().Estado, 55);
  EXPECT_EQ(shown("BtnEstado"), 55);
  EXPECT_EQ(world.room().Comida, 39);
  EXPECT_EQ(shown("BtnComida"), 40);
  EXPECT_EQ(shown("BtnSuenyo"), 60) << "sleep 60.8 shows 60, a multiple of five";
}

TEST_F(RoomTest, NeedsNeverFallBelowZeroAndALowMoodIsAngryAtEveryTick) {
  store().setInt("Estado", 0);
  store().setInt("Suenio", 0);
  store().setInt("Comida", 0);
  world.enterRoom();
  // Passes two marks, so the angry face is expected twice, while needs that start at zero must
  // stay exactly zero.
  world.run(31.0);
  EXPECT_EQ(world.room().EstadoFlo, 0.0f);
  EXPECT_EQ(world.room().SuenioF, 0.0f);
  EXPECT_EQ(world.room().ComidaF, 0.0f);
  EXPECT_EQ(SpineWorld::count(world.heroine, "Enfadada"), 2);
}

TEST_F(RoomTest, StrokingForFiveSecondsRaisesTheMoodByOneAndLowersTheFoodByOne) {
  world.enterRoom();
  const glm::vec3 heartsAt = world.obj("PartCorazones").transform().position();
  world.w.platform.pointerDown(body());
  // Stroking adds 0.2 mood and takes 0.2 food a second, so five seconds move each by one. The run
  // ends well before the 15 s mark, which keeps the clock's own loss out of the sums. At 60 frames
  // a second it makes the 300 listening messages counted below.
  world.run(5.0);
  Interface& room = world.room();
  EXPECT_TRUE(room.TocaCuerpo);
  EXPECT_NEAR(room.EstadoFlo, 61.0f, 1e-3f);
  EXPECT_NEAR(room.ComidaF, 62.0f, 1e-3f);
  auto& hearts = world.get<qv::ParticleEmitter>("PartCorazones");
  EXPECT_TRUE(hearts.emissionEnabled());
  EXPECT_NE(world.obj("PartCorazones").transform().position(), heartsAt) << "the hearts follow the finger";
  EXPECT_EQ(SpineWorld::count(world.heroine, "Escucha"), 300) << "every stroking frame while no action runs";

  world.w.platform.pointerUp(body());
  world.step();
  EXPECT_FALSE(room.TocaCuerpo);
  EXPECT_FALSE(hearts.emissionEnabled());
  EXPECT_EQ(world.heroine.back(), "Reposo");
  EXPECT_EQ(shown("BtnEstado"), room.Estado) << "the release refreshes the buttons";
  EXPECT_EQ(shown("BtnComida"), room.Comida);
}

TEST_F(RoomTest, MoodReachingNinetyNinePlaysRelaxJumpsToAHundredAndRefreshesTheButtons) {
  store().setInt("Estado", 98);
  world.enterRoom();
  world.w.platform.pointerDown(body());
  // At 0.2 a second the mood is 98 + 0.98 = 98.98 here, still cut to 98. The next 0.2 s carries it
  // over 99, where it jumps to 100 instead of climbing on.
  world.run(4.9);
  EXPECT_EQ(world.room().Estado, 98);
  EXPECT_EQ(sounds().oneShotsPlaying(), 0u);
  world.run(0.2);
  Interface& room = world.room();
  EXPECT_EQ(room.Estado, 100);
  EXPECT_FLOAT_EQ(room.EstadoFlo, 100.0f);
  EXPECT_GT(room.TActuando, 0.0f);
  EXPECT_EQ(sounds().oneShotsPlaying(), 1u) << "Relax";
  EXPECT_EQ(world.text("BtnEstado"), "100%");
  EXPECT_EQ(SpineWorld::count(world.heroine, "Reposo"), 1);
  EXPECT_EQ(world.talk, Heard{"PoseHabla"});

  world.run(3.0);  // capped at 100: no second time while she stays at the top
  EXPECT_FLOAT_EQ(room.EstadoFlo, 100.0f);
  // The finger is still down, so a trigger that looked only at the value would send the pose again
  // on each later frame.
  EXPECT_EQ(world.talk.size(), 1u);
}

TEST_F(RoomTest, ATapOnTheCompanionTossesItUp) {
  world.enterRoom();
  qv::GameObject& totoro = world.obj("totoro");
  totoro.setActive(true);
  world.step(30);  // settle on the floor
  float restY = totoro.transform().position().y;
  // The press is aimed at the companion's place on the screen after it has settled, so it has to
  // hit the companion and not the heroine, as the last check confirms through TocaCuerpo.
  world.w.platform.pointerDown(world.screenOf(totoro.transform().position()));
  world.step(3);
  EXPECT_GT(totoro.get<qv::Rigidbody>()->velocity().y, 0.5f);
  world.w.platform.pointerUp({0, 0});
  world.step(10);
  EXPECT_GT(totoro.transform().position().y, restY);
  EXPECT_FALSE(world.room().TocaCuerpo);
}

TEST_F(RoomTest, TheBannerIsAskedForTwoSecondsAfterTheStart) {
  world.enterRoom();
  world.run(1.8);
  EXPECT_EQ(SpineWorld::count(world.ads, "MuestraBanner"), 0);
  // The total is now 2.1 s. The count is exactly one, so the request may not repeat on later
  // frames.
  world.run(0.3);
  EXPECT_EQ(SpineWorld::count(world.ads, "MuestraBanner"), 1);
}

TEST_F(RoomTest, TheGamesPanelOpensAndAnimatesShut) {
  world.enterRoom();
  world.ads.clear();
  world.click("PulsaJuegos");
  EXPECT_TRUE(world.active("JuegosVis"));
  EXPECT_TRUE(world.room().panelvis);
  EXPECT_EQ(world.ads, (Heard{"OcultaTodos", "MuestraCompleto"}));
  // Lets the opening animation finish before the second click asks the panel to shut.
  world.run(0.5);

  world.ads.clear();
  world.click("PulsaJuegos");
  // The flag turns false at the click, but the panel object stays active until its closing
  // animation ends, so the two disagree for a while.
  EXPECT_FALSE(world.room().panelvis);
  EXPECT_EQ(world.ads, (Heard{"MuestraBanner", "MuestraCompleto"})) << "still showing while it animates shut";
  EXPECT_TRUE(world.active("JuegosVis"));
  world.run(0.5);
  EXPECT_FALSE(world.active("JuegosVis"));
}

TEST_F(RoomTest, BackKeyWithTheShopOpenClosesOnlyTheShopAndASecondPressLeaves) {
  world.enterRoom();
  world.ads.clear();
  world.click("PulsaBotonTienda");
  EXPECT_TRUE(world.room().TiendaVisible());
  EXPECT_TRUE(world.active("TiendaVis"));
  EXPECT_TRUE(world.active("PanelOscuro"));
  EXPECT_EQ(world.ads, Heard{"OcultaTodos"});

  world.back();
  world.run(0.5);
  EXPECT_FALSE(world.room().TiendaVisible());
  EXPECT_FALSE(world.active("TiendaVis"));
  EXPECT_FALSE(world.active("PanelOscuro"));
  EXPECT_EQ(world.ads.back(), "MuestraBanner");
  // Leaving writes the needs, so a missing key proves that the first press did not start a way
  // out. The second press below does write it.
  EXPECT_FALSE(store().has("Estado")) << "nothing saved: the room was not left";
  EXPECT_EQ(world.scene(), "ActionCheck");

  world.back();
  EXPECT_TRUE(store().has("Estado"));
  world.run(1.1);
  EXPECT_EQ(world.scene(), "intro");
}

TEST_F(RoomTest, WhileTheShopIsOpenTheRoomStandsStill) {
  world.enterRoom();
  world.click("PulsaBotonTienda");
  // With the shop closed, two seconds of stroking would lift the mood to 60.4.
  world.hold(body(), 2.0);
  EXPECT_FLOAT_EQ(world.room().EstadoFlo, 60.0f) << "no stroking behind the shop";
  // Together with the hold this makes 16 s, past the first mark, where a running clock would have
  // cut the food to 62.78.
  world.run(14.0);
  EXPECT_FLOAT_EQ(world.room().ComidaF, 63.0f) << "and no needs clock";
}

TEST_F(RoomTest, ASecondSceneRequestWhileTheLoadingIndicatorShowsIsIgnored) {
  world.enterRoom();
  world.click("PulsaJuegos");
  world.obj("Loading").setActive(true);
  EXPECT_EQ(sounds().oneShotsPlaying(), 1u) << "the games button's click";
  // Lets the click sound end, so that the zero below can only mean that no new sound began.
  world.run(0.5);
  world.click("CargaNivelCome");
  EXPECT_FLOAT_EQ(sounds().pitch(), 1.0f) << "no farewell";
  EXPECT_EQ(sounds().oneShotsPlaying(), 0u);
  // Twice the farewell second, long enough for a scene change to show if one had been started.
  world.run(2.0);
  EXPECT_EQ(world.room().Corriendo, 0);
  EXPECT_EQ(world.scene(), "ActionCheck");
}

TEST_F(RoomTest, TheFirstWayOutWinsWhenAnotherIsAskedForDuringTheRunOff) {
  world.enterRoom();
  world.click("PulsaJuegos");
  world.click("CargaNivelCome");
  world.run(0.5);
  world.click("CargaNivelMemory");  // the indicator does not show yet, so this one runs too
  // Now 1.1 s after the first request but only 0.6 s after the second. The kitchen must load on
  // the first one's time, neither replaced nor put off by the later request.
  world.run(0.6);
  EXPECT_EQ(world.scene(), "cocina");
}

TEST_F(RoomTest, TheHeroineTurnsAndRunsOffDuringTheFarewellSecond) {
  world.enterRoom();
  qv::Transform& her = world.obj("nirelle").transform();
  const glm::vec3 from = her.position();
  world.click("Salir");
  world.step();
  // Corriendo goes from 0 to 1 when a way out is taken, and to 2 once she has turned and is
  // running.
  EXPECT_EQ(world.room().Corriendo, 2);
  EXPECT_EQ(world.heroine.back(), "Corre");
  EXPECT_NEAR(glm::dot(her.forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f) << "a quarter turn about her vertical axis";
  world.run(0.5);
  glm::vec3 moved = her.position() - from;
  // Half a second at two units a second gives one unit. A single frame adds 2/60 = 0.033, which
  // the tolerance of 0.05 takes in.
  EXPECT_NEAR(moved.x, -1.0f, 0.05f) << "two units a second along her own forward";
  EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

TEST_F(RoomTest, TheCloseUpRisesToFaceHeightAndTheNormalCameraComesBack) {
  world.enterRoom();
  qv::Camera* cam = qv::Camera::main(world.w.engine);
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 35.8f);
  // Sets the flag directly instead of going through a button. The room raises the camera while it
  // is set and clears it on reaching face height.
  world.room().BotonOjosPulsado = true;
  world.run(3.0);
  EXPECT_FALSE(world.room().BotonOjosPulsado);
  EXPECT_NEAR(cam->transform().position().y, 1.33f, 1e-4f);
  // The rise leaves the field of view alone here, so the test narrows it by hand to show that
  // CamaraNormal restores both the place and the angle.
  cam->setFieldOfView(13.8f);
  world.room().CamaraNormal();
  EXPECT_EQ(cam->transform().position(), world.room().PosCam);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 35.8f);
}

// One row of the table below: the button to click, the scene it must lead to, and the exact
// adverts messages in the order they are sent. An empty list means that the click sends none.
struct WayOut {
  const char* button;
  const char* scene;
  Heard ads;
};

// Takes the parameter through WithParamInterface because RoomTest already derives from
// ::testing::Test. TestWithParam would bring in that base a second time.
class RoomWayOutTest : public RoomTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(RoomWayOutTest, SendsItsAdvertsSavesTheRoomAndLoadsAfterTheFarewellSecond) {
  store().setInt("Estado", 70);
  world.enterRoom();
  // The game buttons sit in the games panel, which has to be open before they can be clicked.
  // Salir is outside it.
  if (std::string(GetParam().button) != "Salir") world.click("PulsaJuegos");
  // The start asks for its banner at 2 s. Waiting past that keeps the request out of the list,
  // which is cleared next and compared in full.
  world.run(2.5);  // past the start's banner
  world.ads.clear();
  world.click(GetParam().button);
  EXPECT_EQ(world.ads, GetParam().ads);
  EXPECT_EQ(store().getInt("Estado", -1), 70);
  EXPECT_EQ(store().getInt("Suenio", -1), 61);
  EXPECT_EQ(store().getInt("Comida", -1), 63);
  world.run(0.95);
  EXPECT_EQ(world.scene(), "ActionCheck");
  world.run(0.1);
  EXPECT_EQ(world.scene(), GetParam().scene);
}

// Only the musical and bedroom rows also ask for the full-screen advert. Salir sends nothing,
// although the back key, which leads to the same intro scene, does ask for one.
INSTANTIATE_TEST_SUITE_P(
    Family, RoomWayOutTest,
    ::testing::Values(WayOut{"CargaNivel", "Locomotion", {"OcultaTodos"}},
                      WayOut{"CargaNivelMemory", "juegoparejas", {"OcultaTodos"}},
                      WayOut{"CargaNivelMusical", "musical", {"OcultaTodos", "MuestraCompleto"}},
                      WayOut{"CargaNivelDuerme", "habitacion", {"OcultaTodos", "MuestraCompleto"}},
                      WayOut{"CargaNivelCome", "cocina", {"OcultaTodos"}},
                      WayOut{"CargaNivelRealidad", "realidad", {"OcultaTodos"}},
                      WayOut{"CargaNivelJump", "Jumpgame", {"OcultaTodos"}},
                      WayOut{"CargaNivelConecta", "conectatres", {"OcultaTodos"}},
                      WayOut{"Salir", "intro", {}}));

// The other exits are tested with an advert manager present. Here its messages have no receiver,
// and the farewell and the scene change must go on all the same.
TEST(RoomWithoutAds, LeavesWhenThereIsNoAdManager) {
  SpineWorld world(SpineOptions{.ads = false});
  world.enterRoom();
  world.back();
  world.run(1.1);
  EXPECT_EQ(world.scene(), "intro");
}

}  // namespace
}  // namespace game::test
