// The creature on the real room: birth and the stored genome, the needs and their clamps, the days-away
// catch-up, the decay windows, care, the skin, petting and its jump for joy, the buttons it may update, the
// chest, and the scene variants on a small fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui_text.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/creature_model.h"
#include "game/creature/wall_clock.h"
#include "game/ui/controlboton.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// Drives the care creature through a whole room, or a small fixture of variants, and checks its
// needs, looks, stored values and movement. A test first writes the store and sets the clock, then
// enters the room, where the creature reads both; values stored later show only after entering
// again. From there it steps frames, presses the pointer at projected world points or calls a care
// method. Needs exist as float levels that drift and as whole values that are shown and stored,
// and the tests check the two apart. Table tests build a new world per row, so no row sees
// another's store.
constexpr double kNow = 1.8e9 + 0.75;  // a wall clock in 2027
constexpr int32_t kDay = 86400;

class CreatureRoom : public ::testing::Test {
 protected:
  // The clock is replaced before any test body runs, so a birth recorded on entering the room has
  // a known time.
  CreatureRoom() { setClock(kNow); }
  void setClock(double t) {
    world.w.engine.service<CreatureClock>().source = [t] { return t; };
  }
  qv::Store& store() { return *world.w.store; }
  bixoprincipal& creature() { return world.get<bixoprincipal>("criatura"); }
  const std::shared_ptr<qv::Texture>& overlay() { return creature().Meshgato->sharedMaterial(1)->mainTexture(); }
  const CreatureArt& art() { return creatureArt(*world.w.engine.scene()); }
  // Writes the five needs to the store only; a creature already in the room keeps its own until
  // the room is entered again.
  void needs(int estado, int suenio, int suciedad, int comida, int enfermo = 0) {
    store().setInt("Estado", estado);
    store().setInt("Suenio", suenio);
    store().setInt("Suciedad", suciedad);
    store().setInt("Comida", comida);
    store().setInt("Enfermo", enfermo);
  }
  // Uses the creature's present position, so the room must be entered first; the point is 0.2
  // above its origin.
  glm::vec2 onCreature() { return world.screenOf(creature().transform().position() + glm::vec3(0, 0.2f, 0)); }
  bool sparkling() { return world.get<qv::ParticleEmitter>("Particulas").emissionEnabled(); }

  SpineWorld world;
};

// [SECTION] birth and looks

TEST_F(CreatureRoom, AFreshStoreIsBornNowWithItsGenomeStoredAndReloadsWithTheSameLook) {
  world.enterRoom();
  // The birth is kept in whole seconds, so the 0.75 of kNow is dropped.
  EXPECT_EQ(store().getInt("Nacimiento"), 1800000000);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store().getInt("DiasVida", -1), 0);
  for (const char* k : {"ColorOjo", "ColorPiel", "SepOjos", "TamOjos", "Aspecto", "Forma", "Piel", "Boca"})
    EXPECT_TRUE(store().has(k)) << k;
  int aspecto = store().getInt("Aspecto");
  EXPECT_GE(aspecto, 85);
  float width = creature().transform().localScale().x;
  // The width is the gene in hundredths: an Aspecto of 113 would give 1.13.
  EXPECT_NEAR(width, aspecto / 100.0f, 1e-5f);
  auto mesh = creature().Meshgato->sharedMesh();
  auto skin = creature().Meshgato->sharedMaterial(0)->mainTexture();
  EXPECT_EQ(mesh, art().shapes[store().getInt("Forma")]);
  EXPECT_EQ(skin, art().skins[store().getInt("Piel")]);
  EXPECT_EQ(world.text("DiasVidaInfo"), "Day 0");

  world.w.engine.random().setSeed(4242);  // another draw would give another creature
  // An hour later the age is still day 0, but a second birth would show as a later Nacimiento.
  setClock(kNow + 3600);
  world.enterRoom();
  EXPECT_EQ(store().getInt("Nacimiento"), 1800000000);
  EXPECT_FLOAT_EQ(creature().transform().localScale().x, width);
  EXPECT_EQ(creature().Meshgato->sharedMesh(), mesh);
  EXPECT_EQ(creature().Meshgato->sharedMaterial(0)->mainTexture(), skin);
}

TEST_F(CreatureRoom, StoredGenesOutsideTheirListsShowTheLastShapeAndSkin) {
  // An index past the end takes the last entry and a negative one the first: with these values the
  // shape is shapes.back() and the skin skins.front().
  store().setInt("Forma", 7);
  store().setInt("Piel", -2);
  world.enterRoom();
  EXPECT_EQ(creature().Meshgato->sharedMesh(), art().shapes.back());
  EXPECT_EQ(creature().Meshgato->sharedMaterial(0)->mainTexture(), art().skins.front());
}

// [SECTION] needs and the life clock

TEST_F(CreatureRoom, FreshNeedsAndStoredOnesOutsideTheirRangeAreKeptInside) {
  world.enterRoom();
  bixoprincipal& c = creature();
  // The four defaults differ from each other, so two needs read from each other's key would show.
  EXPECT_EQ(c.Estado, 60);
  EXPECT_EQ(c.Suenio(), 61);
  EXPECT_EQ(c.Suciedad, 62);
  EXPECT_EQ(c.Comida, 63);
  EXPECT_EQ(c.Enfermo(), 0);
  EXPECT_EQ(world.text("BtnBanyo"), "62%");
  EXPECT_FALSE(store().has("Suciedad")) << "defaults are not written back";

  // Entering again reads these and holds each need to 0..100: 150 becomes 100 and -4 becomes 0.
  needs(150, -4, 101, 63, 250);
  world.enterRoom();
  EXPECT_EQ(creature().Estado, 100);
  EXPECT_EQ(creature().Suenio(), 0);
  EXPECT_EQ(creature().Suciedad, 100);
  EXPECT_EQ(creature().Enfermo(), 100);
}

TEST_F(CreatureRoom, DaysAwayLowerTheNeedsByTierButNeverRaiseThem) {
  // Each tier is a set of ceilings and a need becomes the lower of its stored value and the
  // ceiling. After one day away Suciedad is at most 20, Estado 70 and Comida 50, with Suenio
  // untouched; after two the ceilings are 20, 50, 20 and 30; from three on they are 10, 10, 20 and
  // 10. In the last row a stored Comida of 5 therefore stays 5 under its ceiling of 20.
  struct Case {
    int gap;
    int estado, suenio, suciedad, comida;  // stored
    float wantSuciedad, wantEstado, wantComida, wantSuenio;
  } cases[] = {
      {0, 80, 85, 95, 90, 95, 80, 90, 85},
      {1, 80, 85, 95, 90, 20, 70, 50, 85},
      {2, 80, 85, 95, 90, 20, 50, 20, 30},
      {3, 80, 85, 95, 90, 10, 10, 20, 10},
      {9, 80, 85, 95, 90, 10, 10, 20, 10},
      {2, 40, 12, 15, 5, 15, 40, 5, 12},  // already worse off than the tier
  };
  for (const Case& k : cases) {
    SpineWorld w;
    w.w.engine.service<CreatureClock>().source = [] { return kNow; };
    qv::Store& s = *w.w.store;
    // Five seconds past ten full days makes the age 10. DiasVida holds the day last recorded, so a
    // gap of 3 stores 7 and the creature finds three days missed.
    s.setInt("Nacimiento", static_cast<int32_t>(kNow) - 10 * kDay - 5);
    s.setInt("DiasVida", 10 - k.gap);
    s.setInt("Estado", k.estado);
    s.setInt("Suenio", k.suenio);
    s.setInt("Suciedad", k.suciedad);
    s.setInt("Comida", k.comida);
    w.enterRoom();
    auto& c = w.get<bixoprincipal>("criatura");
    EXPECT_FLOAT_EQ(c.SuciedadF, k.wantSuciedad) << "gap " << k.gap;
    EXPECT_FLOAT_EQ(c.EstadoFlo, k.wantEstado) << "gap " << k.gap;
    EXPECT_FLOAT_EQ(c.ComidaF, k.wantComida) << "gap " << k.gap;
    EXPECT_FLOAT_EQ(c.SuenioF, k.wantSuenio) << "gap " << k.gap;
    // The recorded day is brought up to date on entry, so the same absence is not found again at
    // the next one.
    EXPECT_EQ(s.getInt("DiasVida"), 10) << "gap " << k.gap;
    EXPECT_EQ(w.text("DiasVidaInfo"), "Day 10");
  }
}

TEST_F(CreatureRoom, AnAgeOutside0To1000IsABirthNowAndTheBirthFitsIn32Bits) {
  // Exactly 1000 days is still a valid age, while 1001 starts a new life at day 0. A birth an hour
  // in the future gives a negative age and does the same.
  struct Case {
    double now;
    double birthAgo;  // seconds before now (negative: in the future)
    int32_t wantBirth;
    int wantDays;
  } cases[] = {
      {kNow, 1000.0 * kDay + 10, static_cast<int32_t>(kNow) - 1000 * kDay - 10, 1000},
      {kNow, 1001.0 * kDay + 10, 1800000000, 0},
      {kNow, -3600, 1800000000, 0},  // the device's clock was set back
      {3.0e9, 1e12, std::numeric_limits<int32_t>::max(), 0},  // past 2038: held at the top, no wrap
  };
  for (const Case& k : cases) {
    SpineWorld w;
    double now = k.now;
    w.w.engine.service<CreatureClock>().source = [now] { return now; };
    // The 1e12 of the last row means that no birth is stored; subtracting it would also give a
    // number outside the range of int32_t, where the cast is undefined.
    if (k.birthAgo < 1e11) w.w.store->setInt("Nacimiento", static_cast<int32_t>(k.now - k.birthAgo));
    w.enterRoom();
    EXPECT_EQ(w.w.store->getInt("Nacimiento"), k.wantBirth) << k.birthAgo;
    EXPECT_EQ(w.w.store->getInt("DiasVida", -1), k.wantDays) << k.birthAgo;
    EXPECT_EQ(w.get<bixoprincipal>("criatura").DiasVida(), k.wantDays);
  }
}

TEST_F(CreatureRoom, NeedsFallOnlyInTheSecondAfterEachTenthAtTheirOwnRates) {
  world.enterRoom();
  bixoprincipal& c = creature();
  // Stops just short of the first window, which lies between 10 and 11 seconds, so nothing may
  // have fallen yet.
  world.run(9.9);
  EXPECT_FLOAT_EQ(c.ComidaF, 63.0f);
  EXPECT_FLOAT_EQ(c.SuciedadF, 62.0f);
  world.run(1.3);  // to 11.2 s
  // The fall in food is the measure for the others: Suciedad loses half as much, Suenio and
  // EstadoFlo a quarter. A full window of 0.2 food means 0.1 and 0.05.
  float food = 63.0f - c.ComidaF;
  EXPECT_GT(food, 0.0f);
  EXPECT_LE(food, 0.2f + 1e-3f);
  EXPECT_NEAR(62.0f - c.SuciedadF, food / 2, 1e-4f);
  EXPECT_NEAR(61.0f - c.SuenioF, food / 4, 1e-4f);
  EXPECT_NEAR(60.0f - c.EstadoFlo, food / 4, 1e-4f);
  EXPECT_EQ(c.Estado, 60) << "the mood's whole value follows petting, not decay";
  float after11 = c.ComidaF;
  // No need falls between 11 and 20 seconds, so the level must be the very same float.
  world.run(8.7);  // to 19.9 s
  EXPECT_FLOAT_EQ(c.ComidaF, after11);
  world.run(1.3);  // to 21.2 s
  EXPECT_LT(c.ComidaF, after11);
  float after21 = c.ComidaF;
  world.run(3.8);  // to 25 s
  EXPECT_FLOAT_EQ(c.ComidaF, after21);
  // Two windows have passed by now, each costing at most 0.2.
  EXPECT_GE(c.ComidaF, 63.0f - 0.4f - 1e-3f);
}

// [SECTION] care

TEST_F(CreatureRoom, CareActionsGiveTheirValuesAndStoreWhatTheyOwn) {
  // The first four numbers are stored before entering, the rest expected after one call. A bath
  // adds sickness: a creature with healthy genes goes from 0 to 1, while the one starting at 98 is
  // stopped at 100, which also drops its mood to 10. Medicine takes 50 off and stops at 0, so 30
  // becomes 0 and 100 becomes 50. Magic fills Suciedad and Estado but leaves sickness at 40.
  struct Case {
    const char* what;
    int sep, tam, asp, enfermo;
    void (bixoprincipal::*action)();
    int wantEnfermo, wantSuciedad, wantEstado;
    bool storesSuciedad;
    const char* texture;
  } cases[] = {
      {"bath, three genes off", 50, 95, 120, 98, &bixoprincipal::BanioTotal, 100, 100, 10, true, "BixoEnfermo"},
      {"bath, healthy", 1, 95, 100, 0, &bixoprincipal::BanioTotal, 1, 100, 60, true, "BixoLimpio"},
      {"medicine at 30", 1, 95, 100, 30, &bixoprincipal::RecibeMedicina, 0, 25, 60, false, "BixoSucio"},
      {"medicine when sick", 1, 95, 100, 100, &bixoprincipal::RecibeMedicina, 50, 25, 60, false, "BixoSucio"},
      {"magic", 1, 95, 100, 40, &bixoprincipal::RecibeMagia, 40, 100, 100, false, "BixoLimpio"},
  };
  for (const Case& k : cases) {
    SpineWorld w;
    w.w.engine.service<CreatureClock>().source = [] { return kNow; };
    qv::Store& s = *w.w.store;
    s.setInt("SepOjos", k.sep);
    s.setInt("TamOjos", k.tam);
    s.setInt("Aspecto", k.asp);
    s.setInt("Enfermo", k.enfermo);
    s.setInt("Suciedad", 25);
    w.enterRoom();
    auto& c = w.get<bixoprincipal>("criatura");
    (c.*k.action)();
    EXPECT_EQ(c.Enfermo(), k.wantEnfermo) << k.what;
    EXPECT_EQ(s.getInt("Enfermo"), k.action == &bixoprincipal::RecibeMagia ? k.enfermo : k.wantEnfermo) << k.what;
    EXPECT_EQ(c.Suciedad, k.wantSuciedad) << k.what;
    // Of the three actions only the bath writes Suciedad; after the others the store still holds
    // the 25 put there above.
    EXPECT_EQ(s.getInt("Suciedad"), k.storesSuciedad ? 100 : 25) << k.what;
    EXPECT_EQ(c.Estado, k.wantEstado) << k.what;
    EXPECT_EQ(c.Meshgato->sharedMaterial(1)->mainTexture()->name(), k.texture) << k.what;
    // No frame has run since the action, so the action itself must have brought the button up to
    // date.
    EXPECT_EQ(w.get<controlboton>("BtnBanyo").InfoVal, k.wantSuciedad) << k.what;
    EXPECT_EQ(!c.Burbujas->particles().empty(), k.action == &bixoprincipal::BanioTotal) << k.what << ": bubbles";
  }
}

TEST_F(CreatureRoom, TheSkinShowsDirtBelowThirtyAndSicknessOverEverything) {
  // The limits are sharp: 30 is clean and 29 dirty, and sickness shows only at 100. At 99 the dirt
  // is still what is seen, while at 100 it covers even a Suciedad of 100.
  struct Case {
    int suciedad, enfermo;
    const char* texture;
  } cases[] = {{30, 0, "BixoLimpio"}, {29, 0, "BixoSucio"}, {100, 100, "BixoEnfermo"}, {0, 99, "BixoSucio"}};
  for (const Case& k : cases) {
    SpineWorld w;
    w.w.store->setInt("Suciedad", k.suciedad);
    w.w.store->setInt("Enfermo", k.enfermo);
    w.enterRoom();
    qv::MeshRenderer& body = *w.get<bixoprincipal>("criatura").Meshgato;
    EXPECT_EQ(body.sharedMaterial(1)->mainTexture()->name(), k.texture) << k.suciedad << " " << k.enfermo;
    // The clean overlay is wholly clear and left undrawn; dirt and sickness must still be drawn over the skin.
    EXPECT_EQ(qv::showsNothing(*body.sharedMaterial(1), body.propertyBlock()), std::string_view(k.texture) == "BixoLimpio")
        << k.texture;
  }
}

// [SECTION] petting

TEST_F(CreatureRoom, HoldingTheCreatureRaisesItsMoodWithSparklesAndDirtiesIt) {
  world.enterRoom();
  bixoprincipal& c = creature();
  world.w.platform.pointerDown(onCreature());
  world.run(2.0);
  EXPECT_TRUE(sparkling());
  world.run(3.0);
  // Petting adds two points a second: five seconds lift 60 to 70.
  EXPECT_NEAR(c.EstadoFlo, 70.0f, 0.2f);
  EXPECT_LT(c.SuciedadF, 62.0f - 5.0f);
  // On the way up the mood is stored at even values, so 68 is accepted here as well as 70.
  int storedMood = store().getInt("Estado");
  EXPECT_EQ(storedMood % 2, 0);
  EXPECT_GE(storedMood, 68);
  EXPECT_EQ(world.get<controlboton>("BtnEstado").InfoVal, 60) << "the mood button stays the heroine's";
  world.w.platform.pointerUp(onCreature());
  // The release is noticed only when a frame runs; that frame must also clear every posture flag.
  world.step();
  EXPECT_FALSE(sparkling());
  for (std::string_view f : bixoprincipal::kPosturas) EXPECT_FALSE(c.anim->getBool(f)) << f;
}

// Frame steps summed in a float drift a few ten-thousandths below the whole number they should reach; a
// five-second hold at 60 frames a second must still gain exactly ten points, shown and stored.
TEST(CreaturePetting, FiveSecondsHeldGainTenWholePointsWhateverTheStartingMood) {
  // None of these moods reaches 90 with ten points more, so no jump for joy cuts into the gain.
  for (int start : {50, 60, 30, 70}) {
    SpineWorld w;
    w.w.store->setInt("Estado", start);
    w.enterRoom();
    bixoprincipal& c = w.get<bixoprincipal>("criatura");
    w.w.platform.pointerDown(w.screenOf(c.transform().position() + glm::vec3(0, 0.2f, 0)));
    for (int i = 0; i < 300; ++i) w.step();
    EXPECT_EQ(c.Estado, start + 10) << "from " << start << " (level " << c.EstadoFlo << ")";
    EXPECT_EQ(w.w.store->getInt("Estado"), start + 10) << "from " << start;
  }
}

TEST_F(CreatureRoom, ASickCreatureGainsNoMoodAndNoSparklesButStillGetsDirty) {
  store().setInt("Enfermo", 100);
  world.enterRoom();
  bixoprincipal& c = creature();
  world.w.platform.pointerDown(onCreature());
  // Checked on each of the 120 frames, since a short burst of sparkles would be missed by one look
  // at the end.
  for (int i = 0; i < 120; ++i) {
    world.step();
    ASSERT_FALSE(sparkling()) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(c.EstadoFlo, 60.0f);
  EXPECT_LT(c.SuciedadF, 62.0f - 2.0f);
  c.Salta();
  EXPECT_EQ(c.Saltando, 0) << "a sick creature does not jump";
}

TEST_F(CreatureRoom, ASickCreatureAt90IsPettedWithoutAJumpForJoy) {
  // At 90 a healthy creature would jump for joy, so here sickness alone holds it back.
  store().setInt("Estado", 90);
  store().setInt("Enfermo", 100);
  world.enterRoom();
  world.w.platform.pointerDown(onCreature());
  world.run(0.5);
  EXPECT_EQ(creature().Saltando, 0);
  EXPECT_EQ(creature().Estado, 90);
}

TEST_F(CreatureRoom, PettingUpTo90StoresItJumpsForJoyOnceAndGoesOnFrom91) {
  store().setInt("Estado", 88);
  world.enterRoom();
  bixoprincipal& c = creature();
  float startY = c.transform().position().y;
  world.w.platform.pointerDown(onCreature());
  bool jumped = false;
  // Two points at two a second take 60 frames; 78 leaves some room. The loop ends on the first
  // frame of the jump, before later frames can change the values read below.
  for (int i = 0; i < 78 && !jumped; ++i) {
    world.step();
    jumped = c.Saltando != 0;
  }
  EXPECT_TRUE(jumped);
  // The store keeps the 90 that was reached while the creature's own mood already stands at 91.
  EXPECT_EQ(store().getInt("Estado"), 90);
  EXPECT_EQ(c.Estado, 91);
  world.w.platform.pointerUp(onCreature());
  // Letting go first stops further petting, so the mood and the jump settle while it comes down.
  world.run(3.0);
  EXPECT_EQ(c.Saltando, 0);
  EXPECT_FLOAT_EQ(c.transform().position().y, startY) << "it lands exactly where it stood";
}

// [SECTION] the chest and the finger

TEST_F(CreatureRoom, ATapOnTheChestOpensTheLidFromRestToSixtyDegreesAndTheNextClosesIt) {
  world.enterRoom();
  bixoprincipal& c = creature();
  qv::Transform& lid = c.Tapa->transform();
  glm::vec2 chest = world.screenOf(world.obj("Baul").transform().position() + glm::vec3(0, 0.15f, 0));
  // Press and release each get a frame of their own, so that both changes of the pointer are seen.
  auto tap = [&] {
    world.w.platform.pointerDown(chest);
    world.step();
    world.w.platform.pointerUp(chest);
    world.step();
  };
  tap();
  EXPECT_TRUE(c.AbriendoBaul) << "a lid resting at 0 opens";
  world.run(2.5);
  // The lid opens toward negative angles, so 60 degrees open reads as 300. It stops on the frame
  // that reaches or passes that mark, less than one degree beyond it; a lid that never moved would
  // read 0 and fail the lower bound.
  float x = std::fmod(lid.localEulerAngles().x + 360.0f, 360.0f);
  EXPECT_FALSE(c.AbriendoBaul);
  EXPECT_LE(x, 300.0f);
  EXPECT_GT(x, 299.0f);
  tap();
  EXPECT_FALSE(c.AbriendoBaul);
  // Closing is not animated: the lid is at rest within the two frames of the tap.
  EXPECT_NEAR(std::fmod(lid.localEulerAngles().x + 360.0f, 360.0f), 0.0f, 1e-3f);
}

TEST_F(CreatureRoom, AFingerOnTheFloorTurnsTheCreatureAndLiftingItTurnsItBack) {
  world.enterRoom();
  bixoprincipal& c = creature();
  glm::quat rest = c.transform().localRotation();
  // A point of the floor in front of it and well to its +x side.
  glm::vec2 floor = world.screenOf(c.transform().position() + glm::vec3(0.35f, 0.0f, 0.3f));
  world.w.platform.pointerDown(floor);
  world.step(3);
  EXPECT_GT(std::abs(glm::dot(c.transform().localRotation(), rest) - 1.0f), 1e-3f);
  glm::vec3 ahead = c.transform().forward();
  // An x part above 0.5 means it has turned more than 30 degrees away from the z axis.
  EXPECT_GT(ahead.x, 0.5f) << "it faces the finger, to its left";
  world.w.platform.pointerUp(floor);
  world.step();
  // The absolute value is needed because q and -q describe the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(c.transform().localRotation(), rest)), 1.0f, 1e-5f);
}

// [SECTION] the scene variants, on a small fixture

TEST(CreatureVariants, TheBedroomCreatureSleepsAndRefillsItsSleepTheKitchenOneNeverJumps) {
  qv::test::TestWorld w;
  w.engine.addSystem(std::make_unique<qv::PhysicsSystem>(w.engine));
  w.engine.addSystem(std::make_unique<qv::AnimationSystem>(w.engine));
  w.engine.service<CreatureClock>().source = [] { return kNow; };
  w.load("fixture", [](qv::Scene& s) {
    qv::GameObject& cam = s.create("Main Camera");
    cam.setTag(qv::Camera::kMainCameraTag);
    cam.add<qv::Camera>();
    bixoprincipal& bed = buildCareCreature(s, bixoprincipal::Obj::Bedroom, {1, 0, 0}, 0.5f);
    // The label is attached while the scene is built, before the first frame, so the creature can
    // write its sleep there.
    bed.InfoSuenio = qv::Ref<qv::UiText>(&s.create("InfoSuenio").add<qv::UiText>("", 12));
    buildCareCreature(s, bixoprincipal::Obj::Kitchen, {-1, 0, 0}, 0.5f);
  });
  w.step();
  auto& bed = *w.engine.scene()->find("criaturahabita")->get<bixoprincipal>();
  auto& kitchen = *w.engine.scene()->find("criaturacocina")->get<bixoprincipal>();
  EXPECT_TRUE(bed.Durmiendo);
  EXPECT_TRUE(bed.anim->getBool("Duerme"));
  w.run(10.0);
  // Sleep refills at 0.2 a second: ten seconds lift the default 61 to 63.
  EXPECT_NEAR(bed.SuenioF, 63.0f, 0.05f);
  EXPECT_EQ(bed.Suenio(), 63);
  EXPECT_EQ(bed.InfoSuenio->text, "63");
  EXPECT_FLOAT_EQ(bed.ComidaF, 63.0f) << "only the room's creature decays";
  kitchen.Salta();
  EXPECT_EQ(kitchen.Saltando, 0);
  bed.Salta();
  EXPECT_EQ(bed.Saltando, 1) << "a jump is asked in the bedroom too; it moves once awake frames run";
}

TEST(CreatureVariants, AJumpFromFiveRisesPast646AndLandsExactlyOnItsStart) {
  qv::test::TestWorld w;
  w.engine.addSystem(std::make_unique<qv::PhysicsSystem>(w.engine));
  w.engine.service<CreatureClock>().source = [] { return kNow; };
  w.load("fixture", [](qv::Scene& s) {
    bixoprincipal& c = buildCareCreature(s, bixoprincipal::Obj::Bath, {0.5f, 5.0f, -1.0f}, 0.5f);
    // AlturaSalto is a height in the world, not a rise: starting at 5, the jump climbs 1.46.
    c.AlturaSalto = 6.46f;
    c.VelocidadSalto = 10.0f;
  });
  w.step();
  auto& c = *w.engine.scene()->find("criaturabanio")->get<bixoprincipal>();
  c.Salta();
  float top = 0;
  // The i == 0 part makes sure that at least one frame runs; 120 frames are the limit should the
  // jump never end.
  for (int i = 0; i < 120 && (c.Saltando != 0 || i == 0); ++i) {
    w.step();
    top = std::max(top, c.transform().position().y);
  }
  EXPECT_EQ(c.Saltando, 0);
  // The frame that passes 6.46 turns to the fall at once, so the highest place seen after a frame is within
  // one frame's step below it.
  EXPECT_GT(top, 6.46f - 10.0f / 60.0f);
  EXPECT_LT(top, 6.46f);
  // Compared exactly, so landing must put back the starting position; steps summed up and down
  // could leave a rounding error.
  EXPECT_EQ(c.transform().position(), glm::vec3(0.5f, 5.0f, -1.0f));
}

}  // namespace
}  // namespace game::test
