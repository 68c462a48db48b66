// The styling in the real room: what the builder hands the styling controller, the stored looks on the real
// heroine at room start, the buttons and panels clicked as a player does, the background walk through both
// special settings, the shop's path to the worn items, the sword with the pose button, and leaving the room
// right after opening the style panel.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/assets/heroine_model.h"
#include "game/assets/textures.h"
#include "game/room/interface_estilo.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// GoogleTest builds a new fixture, and so a new SpineWorld, for each test, so settings stored by
// one test do not reach the next. Tests of stored looks write the store first and then call
// enterRoom, because the room takes up its settings as it starts. The accessors look everything up
// by name at each call, so they need a loaded scene and see its current state.
class RoomStylingTest : public ::testing::Test {
 protected:
  qv::Store& store() { return *world.w.store; }
  InterfaceEstilo& estilo() { return world.get<InterfaceEstilo>("Interface"); }
  Textures& textures() { return world.w.engine.service<Textures>(); }
  HeroineMaterials her() { return heroineMaterials(world.obj("nirelle")); }
  bool shown(const std::string& name) { return world.obj(name).activeSelf(); }
  // The bare pointer serves only for comparing identity with the texture service's entry and does
  // not own the texture. The chain has no null checks, so Pared must have a renderer with a
  // material.
  const qv::Texture* wall() {
    return world.obj("Pared").get<qv::MeshRenderer>()->sharedMaterial()->mainTexture().get();
  }

  SpineWorld world;
};

// [SECTION] the builder's lists

template <class List>
void expectDistinct(const List& list, const char* what) {
  // Addresses are collected, not picture contents, so 13 entries of which two share a texture
  // leave 12 in the set and fail the size check. An empty list would pass with 0 equal to 0, so
  // the caller checks the sizes separately.
  std::set<const void*> seen;
  for (const auto& t : list) {
    EXPECT_TRUE(t) << what;
    seen.insert(t.get());
  }
  EXPECT_EQ(seen.size(), list.size()) << what << ": every entry a picture of its own";
}

void expectFound(const InterfaceEstilo::ObjectList& list, size_t size, const char* what) {
  // A failed ASSERT leaves only this helper, which keeps the loop from indexing past a short list;
  // the calling test goes on to its next check.
  ASSERT_EQ(list.size(), size) << what;
  for (size_t i = 0; i < size; ++i) EXPECT_TRUE(list[i]) << what << " " << i;
}

TEST_F(RoomStylingTest, TheBuilderHandsOverEveryListAndObject) {
  world.load("ActionCheck");
  InterfaceEstilo& e = estilo();
  HeroineMaterials m = her();
  // The controller must hold the same materials that are found on the heroine, or its restyling
  // would not show on her.
  EXPECT_EQ(e.Pelo, m.hair);
  EXPECT_EQ(e.OjoIzq, m.leftEye);
  EXPECT_EQ(e.OjoDer, m.rightEye);
  EXPECT_EQ(e.Piel, m.skin);
  EXPECT_EQ(e.Rostro, m.face);
  EXPECT_EQ(e.Cejas, m.brows);
  EXPECT_EQ(e.Ropa, m.dress);
  EXPECT_TRUE(e.Fondo && e.Suelo);
  EXPECT_GE(e.ColorPelo.size(), 6u);
  EXPECT_GE(e.ColorIzq.size(), 6u);
  // One stored eye number picks from both lists, so left and right must be equally long.
  EXPECT_EQ(e.ColorIzq.size(), e.ColorDer.size());
  // One skin button changes skin, face and brows together by the same index, so the three lists
  // must keep the same length.
  for (const auto* tones : {&e.TexturasPiel, &e.TexturasRostro, &e.TexturasCejas}) EXPECT_EQ(tones->size(), 3u);
  // Backgrounds run from 0 to 12, and the floor and normal map lists below are indexed by the same
  // number, hence the equal sizes.
  EXPECT_GE(e.FondoTxt.size(), 13u);
  EXPECT_EQ(e.SueloTxt.size(), e.FondoTxt.size());
  EXPECT_EQ(e.AlfaSuelo.size(), e.FondoTxt.size());
  EXPECT_EQ(e.TexturasRopa.size(), 5u) << "the default dress and four more";
  expectDistinct(e.ColorPelo, "hair");
  expectDistinct(e.ColorIzq, "left eyes");
  expectDistinct(e.ColorDer, "right eyes");
  expectDistinct(e.TexturasPiel, "skin");
  expectDistinct(e.TexturasRostro, "faces");
  expectDistinct(e.FondoTxt, "backgrounds");
  expectDistinct(e.SueloTxt, "floors");
  expectDistinct(e.AlfaSuelo, "floor normal maps");
  expectDistinct(e.TexturasRopa, "dresses");
  expectFound(e.Pelucas, 6, "hair pieces");
  expectFound(e.Flequillos, 2, "fringes");
  expectFound(e.PaisajesObj, 3, "settings");
  expectFound(e.Gafas, 3, "glasses");
  expectFound(e.Sombreros, 4, "hats");
  expectFound(e.Objetos, 5, "room objects");
  for (const qv::ObjectRef* o : {&e.Lazo, &e.Falda, &e.Chaquet, &e.Arco, &e.Espada, &e.Espada2, &e.Orejas,
                                 &e.Mascara, &e.MascaraBio, &e.totoro, &e.dragon, &e.gatito, &e.PanelColores,
                                 &e.panelPelos})
    EXPECT_TRUE(*o);
}

// [SECTION] the stored looks at room start

TEST_F(RoomStylingTest, StoredLooksShowOnTheHeroineAtRoomStart) {
  // The values differ from the 0 that an empty store gives for hair, eyes, style and background,
  // so a setting that was never read cannot pass by luck.
  store().setInt("Pelo", 3);
  store().setInt("Ojos", 2);
  store().setInt("TipoPeloCorto", 4);
  store().setInt("Fondo", 11);
  store().setInt("Espada", 3);
  world.enterRoom();
  HeroineMaterials m = her();
  EXPECT_EQ(m.hair->mainTexture(), textures().hair(3));
  EXPECT_EQ(m.leftEye->mainTexture(), textures().eye(2, true));
  EXPECT_EQ(m.rightEye->mainTexture(), textures().eye(2, false));
  // No dress is stored here, so she wears entry 0.
  EXPECT_EQ(m.dress->mainTexture(), textures().dress(0));
  // The piece number is not the style number: style 4 shows Peluca5, while style 0 shows Peluca3
  // and style 1 shows Peluca0 in the tests below.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown("Peluca" + std::to_string(i)), i == 5) << i;
  EXPECT_FALSE(shown("Flequillo0"));
  EXPECT_FALSE(shown("Flequillo1"));
  EXPECT_TRUE(shown("PaisajeBosque"));
  EXPECT_FALSE(shown("Habitacion"));
  EXPECT_FALSE(shown("PaisajeEstrellas"));
  EXPECT_TRUE(shown("Espada"));
  EXPECT_FALSE(shown("Espada2"));
}

TEST_F(RoomStylingTest, AnEmptyStoreStartsFromTheRoomsInitialLooks) {
  world.enterRoom();
  Interface& room = world.room();
  EXPECT_EQ(room.Pelo, 0);
  EXPECT_EQ(room.Ojos, 0);
  EXPECT_EQ(room.TipoPeloCorto, 0);
  EXPECT_EQ(room.Fondo, 0);
  EXPECT_EQ(her().hair->mainTexture(), textures().hair(0));
  EXPECT_EQ(wall(), textures().background(0).get());
  EXPECT_EQ(shown("Peluca3"), true) << "short hair";
  EXPECT_TRUE(shown("Habitacion"));
  EXPECT_TRUE(world.get<qv::AudioSource>("MusicaFondo").mute()) << "no music setting stored";
  for (const char* item : {"Gafas1", "Sombrero1", "Chaquet", "Espada", "Espada2", "totoro", "dragon", "gatito"})
    EXPECT_FALSE(shown(item)) << item;
  // Unlike the items above, the skirt is visible with nothing stored.
  EXPECT_TRUE(shown("Falda"));
}

TEST_F(RoomStylingTest, TheStoredMusicSettingUnmutesTheRoom) {
  store().setInt("Musica", 1);
  world.enterRoom();
  EXPECT_FALSE(world.get<qv::AudioSource>("MusicaFondo").mute());
}

// [SECTION] the buttons and panels

TEST_F(RoomStylingTest, TheColourPanelPicksHairAndSkin) {
  world.enterRoom();
  world.click("PulsaBotonPelo");
  EXPECT_TRUE(world.active("PanelColores"));
  world.click("CambiaColorPelo4");
  EXPECT_EQ(world.room().Pelo, 4);
  EXPECT_EQ(her().hair->mainTexture(), textures().hair(4));
  world.click("CambiaPiel0");
  EXPECT_EQ(estilo().PielEstilo, 0);
  EXPECT_EQ(her().skin->mainTexture(), textures().skin(0));
  EXPECT_EQ(her().face->mainTexture(), textures().face(0));
  EXPECT_EQ(her().brows->mainTexture(), textures().brows(0));
  world.click("PanelColoresCierra");
  EXPECT_FALSE(world.active("PanelColores"));
}

TEST_F(RoomStylingTest, TheStylePanelsButtonsRestyleHerAndStoreTheStyle) {
  world.enterRoom();
  world.click("PulsaBotonPeloCorto");
  EXPECT_TRUE(world.active("panelPelos"));
  EXPECT_FALSE(world.active("PanelColores"));
  // The order makes each click change the stored style: 1, 4, 2, 3, 0, 3. Two buttons store 3, and
  // the 0 between them proves that the second one really writes.
  const std::pair<const char*, int> buttons[] = {{"BtnPeloLargo", 1}, {"BtnPeloElfo", 4}, {"BtnPeloMedio", 2},
                                                 {"BtnPeloCasco", 3}, {"BtnPeloCorto", 0}, {"BtnPeloFlequillo", 3}};
  for (const auto& [button, style] : buttons) {
    world.click(button);
    EXPECT_EQ(store().getInt("TipoPeloCorto"), style) << button;
  }
  // These last checks see the look left by the final click, BtnPeloFlequillo with style 3.
  EXPECT_TRUE(shown("Peluca4")) << "the helmet piece of style 3";
  EXPECT_FALSE(shown("Flequillo0"));
}

TEST_F(RoomStylingTest, LeavingRightAfterOpeningTheStylePanelStoresShortHairWhileLongShows) {
  store().setInt("TipoPeloCorto", 1);
  world.enterRoom();
  world.click("PulsaBotonPeloCorto");
  EXPECT_TRUE(shown("Peluca0")) << "still long on screen";
  EXPECT_EQ(store().getInt("TipoPeloCorto"), 1) << "nothing written yet";
  // No style button was clicked, yet the stored style goes from 1 to 0 here, so the write belongs
  // to leaving the room and not to opening the panel.
  world.back();
  EXPECT_EQ(store().getInt("TipoPeloCorto"), 0);
}

TEST_F(RoomStylingTest, TheBackgroundButtonWalksEveryBackgroundAndBothSettings) {
  store().setInt("totoro", 3);  // a figure with a body, standing on whichever floor is shown
  world.enterRoom();
  // Starting from background 0, presses 1 to 12 reach the backgrounds of the same number and press
  // 13 wraps round to 0.
  for (int press = 1; press <= 13; ++press) {
    world.click("PulsaBotonPaisaje");
    int fondo = press % 13;
    // Stops the test on a mismatch, since the checks below use fondo as the expected index.
    ASSERT_EQ(world.room().Fondo, fondo);
    EXPECT_EQ(shown("Habitacion"), fondo < 11) << fondo;
    EXPECT_EQ(shown("PaisajeBosque"), fondo == 11) << fondo;
    EXPECT_EQ(shown("PaisajeEstrellas"), fondo == 12) << fondo;
    // Settings 11 and 12 show a landscape in place of Habitacion, so the room's wall and floor are
    // compared only for 0 to 10.
    if (fondo < 11) {
      EXPECT_EQ(wall(), textures().background(fondo).get()) << fondo;
      EXPECT_EQ(estilo().Suelo->texture("_BumpMap"), textures().floorNormal(fondo)) << fondo;
    }
    // Half a second gives an unsupported body time to drop well below the small tolerance of
    // -0.05.
    world.run(0.5);
    EXPECT_GT(world.obj("totoro").transform().position().y, -0.05f) << "on the floor of background " << fondo;
  }
}

// [SECTION] the shop's path, and the sword

TEST_F(RoomStylingTest, OpeningAndClosingTheShopShowsWhatIsWorn) {
  world.enterRoom();
  world.room().PulsaBotonTienda(true);
  // Written after the shop is open, so the items can appear only once the store is read again.
  store().setInt("Gafas", 2);
  store().setInt("GafaActual", 2);
  store().setInt("Sombreros", 1);
  store().setInt("SombreroActual", 1);
  store().setInt("dragon", 3);
  world.obj("Interface").send("ColocaObjetos", {}, qv::Receiver::Required);  // as the shop does after a purchase
  EXPECT_TRUE(shown("Gafas2"));
  EXPECT_TRUE(shown("Sombrero1"));
  EXPECT_TRUE(shown("dragon"));
  // Gafas stays at 2 and only GafaActual is cleared, which shows that the latter decides what is
  // worn and that closing the shop applies it.
  store().setInt("GafaActual", 0);
  world.room().PulsaBotonTienda(false);
  EXPECT_FALSE(shown("Gafas2"));
}

TEST_F(RoomStylingTest, TheWornSwordGoesToHerHandForAPoseAndBackForAnyStylingButton) {
  store().setInt("Espada", 3);
  world.enterRoom();
  for (const char* button : {"PulsaBotonPelo", "PulsaBotonPeloCorto", "PulsaBotonOjos", "PulsaBotonPaisaje"}) {
    world.click("PulsaBotonPoses");
    // Without this stop, a sword that never reached her hand would let the later check on Espada2
    // pass for nothing.
    ASSERT_TRUE(shown("Espada2")) << "in her hand before " << button;
    world.click(button);
    EXPECT_TRUE(shown("Espada")) << button;
    EXPECT_FALSE(shown("Espada2")) << button;
  }
}

TEST_F(RoomStylingTest, APutAwaySwordNeverShows) {
  // A stored 1 keeps both sword objects hidden even after the pose button, whereas 3 in the test
  // above shows one or the other.
  store().setInt("Espada", 1);
  world.enterRoom();
  world.click("PulsaBotonPoses");
  EXPECT_FALSE(shown("Espada2"));
  EXPECT_FALSE(shown("Espada"));
}

}  // namespace
}  // namespace game::test
