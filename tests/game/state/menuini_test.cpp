// The title menu: what it shows from the store, what only the play button stores, the clicks, the overlay,
// the back key and the link buttons.
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_toggle.h"
#include "game/state/menuini.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// Gives each title test its own world, so store contents, heard ad messages and opened addresses
// never carry over. A test first writes what it needs into the store or the settings, then calls
// enterTitle, then acts through the UI or the platform's keys and reads the components, the store
// or the recorders. Values written after enterTitle would miss the menu's first reading of them.
class MenuTest : public ::testing::Test {
 protected:
  // Loading builds the scene and the one step runs its first frame, after which the menu shows
  // what the store held.
  void enterTitle() {
    world.load("intro");
    world.step();
  }
  menuini& menu() { return world.get<menuini>("menuini"); }
  // The click sound's source sits on the menu's own object, while the music has an object of its
  // own; that is why one can be disabled and the other muted independently.
  qv::AudioSource& clicks() { return world.get<qv::AudioSource>("menuini"); }
  qv::AudioSource& music() { return world.get<qv::AudioSource>("MusicaFondo"); }
  qv::Store& store() { return *world.w.store; }

  SpineWorld world;
};

TEST_F(MenuTest, EmptyStoreShowsNoNameBothTogglesOffAndStaysSilentUntilSoundIsOn) {
  enterTitle();
  EXPECT_EQ(world.text("Nombretx"), "");
  EXPECT_FALSE(world.get<qv::UiToggle>("tSonido").isOn());
  EXPECT_FALSE(world.get<qv::UiToggle>("tMusica").isOn());
  EXPECT_FALSE(clicks().enabled());
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(music().isPlaying()) << "the music runs muted, ready to be heard";

  world.click("BtnOpciones");
  world.toggle("tMusica", true);  // its handler clicks last, but the clicks are still off
  EXPECT_EQ(clicks().oneShotsPlaying(), 0u);
  EXPECT_FALSE(music().mute());

  world.toggle("tSonido", true);
  EXPECT_TRUE(clicks().enabled());
  EXPECT_EQ(clicks().oneShotsPlaying(), 0u) << "the sound toggle itself makes no click";
  // The first click that can be heard. Opening the options and switching the music both happened
  // while the source was disabled, and the sound toggle adds none, so the count goes from 0 to
  // exactly 1.
  world.click("CierraOpciones");
  EXPECT_EQ(clicks().oneShotsPlaying(), 1u);
}

TEST_F(MenuTest, StoredSettingsFillTheMenuWithoutAClick) {
  store().setString("Nombre", "Bea");
  store().setInt("Sonido", 1);
  store().setInt("Musica", 1);
  enterTitle();
  EXPECT_EQ(world.text("Nombretx"), "Bea");
  EXPECT_TRUE(world.get<qv::UiToggle>("tSonido").isOn());
  EXPECT_TRUE(world.get<qv::UiToggle>("tMusica").isOn());
  EXPECT_TRUE(clicks().enabled());
  EXPECT_FALSE(music().mute());
  EXPECT_EQ(clicks().oneShotsPlaying(), 0u);
}

TEST_F(MenuTest, OnlyTheValueOneCountsAsOn) {
  // Both values are non-zero, so a plain truth test would take them for on; the menu compares with
  // 1, and 2 and -1 both count as off.
  store().setInt("Sonido", 2);
  store().setInt("Musica", -1);
  enterTitle();
  EXPECT_FALSE(clicks().enabled());
  EXPECT_TRUE(music().mute());
}

struct PlayCase {
  const char* name;
  bool sound, music;
  int storedSonido, storedMusica;
};

class MenuPlayTest : public MenuTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MenuPlayTest, PlayStoresTheNameAndBothTogglesThenEntersTheRoom) {
  const PlayCase& c = GetParam();
  enterTitle();
  qv::UiOutcome typed = world.ui->type(world.obj("Nombretx"), c.name);
  ASSERT_TRUE(typed.ok) << typed.error;
  world.click("BtnOpciones");
  world.toggle("tSonido", c.sound);
  world.toggle("tMusica", c.music);
  world.click("CierraOpciones");
  // Forgets what the ad manager heard while the title was loading, so that the comparison below
  // sees only what the play button sends.
  world.ads.clear();

  world.click("BtnJugar");
  // The fallbacks are values play never stores. The case with an empty name and both toggles off
  // therefore still proves that all three keys were written: a missing key would read as <absent>
  // or -1, not as an empty name or 0.
  EXPECT_EQ(store().getString("Nombre", "<absent>"), c.name);
  EXPECT_EQ(store().getInt("Sonido", -1), c.storedSonido);
  EXPECT_EQ(store().getInt("Musica", -1), c.storedMusica);
  EXPECT_TRUE(world.active("Loading"));
  EXPECT_EQ(world.ads, Heard{"MuestraCompleto"});
  EXPECT_EQ(world.scene(), "intro") << "the load happens at the end of the frame";
  world.step();
  EXPECT_EQ(world.scene(), "ActionCheck");
}

// Return in the name field plays, as the button does; leaving the field by a click elsewhere does not.
TEST_F(MenuTest, ReturnInTheNameFieldPressesPlayAndLeavingItOtherwiseDoesNot) {
  enterTitle();
  // Types the way a player does: the click gives the field the keyboard, the platform queues the
  // text and the next frame delivers it. The other tests fill the field directly through the UI
  // system, which would not exercise the keyboard focus.
  auto typeName = [this](const std::string& name) {
    world.click("Nombretx");
    world.w.platform.typeText(name);
    world.step();
  };
  typeName("Mika");
  world.click("BtnOpciones");  // the field gives up the keyboard: no play
  world.step(2);
  EXPECT_EQ(world.scene(), "intro");
  EXPECT_EQ(store().getString("Nombre", "<absent>"), "<absent>");
  world.click("CierraOpciones");

  // The text is added to what the field already holds, so Mika becomes Mika!, which also shows
  // that losing the keyboard did not clear the name.
  typeName("!");
  world.w.platform.keyDown("return");
  world.step();
  world.w.platform.keyUp("return");
  world.step();
  EXPECT_EQ(store().getString("Nombre", "<absent>"), "Mika!");
  EXPECT_EQ(world.scene(), "ActionCheck");
}

INSTANTIATE_TEST_SUITE_P(Toggles, MenuPlayTest,
                         ::testing::Values(PlayCase{"Ana", true, false, 1, 0}, PlayCase{"Bo", false, true, 0, 1},
                                           PlayCase{"", false, false, 0, 0}, PlayCase{"Zoë", true, true, 1, 1}));

struct LeaveCase {
  const char* button;
  const char* scene;
};

class MenuLeaveTest : public MenuTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MenuLeaveTest, ChatAndMatchThreeStoreNothingOfTheMenu) {
  enterTitle();
  world.ui->type(world.obj("Nombretx"), "Ana");
  world.click("BtnOpciones");
  world.toggle("tSonido", true);
  world.toggle("tMusica", true);
  world.click("CierraOpciones");
  world.ads.clear();

  world.click(GetParam().button);
  EXPECT_TRUE(world.active("Loading"));
  EXPECT_EQ(world.ads, Heard{"MuestraCompleto"});
  world.step();
  EXPECT_EQ(world.scene(), GetParam().scene);
  // Asks whether the keys exist instead of reading them, since a read with a fallback could not
  // tell an absent key from a stored one of the same value.
  EXPECT_FALSE(store().has("Sonido"));
  EXPECT_FALSE(store().has("Musica"));
  EXPECT_FALSE(store().has("Nombre"));
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuLeaveTest,
                         ::testing::Values(LeaveCase{"BtnChat", "chatmain"}, LeaveCase{"BtnConectatres", "conectatres"}));

TEST(MenuWithoutAds, LeavesWhenThereIsNoAdManager) {
  // With ads off, no scene gets the ad manager object, so the message sent on leaving has no
  // receiver; the load must still go ahead.
  SpineWorld world(SpineOptions{.ads = false});
  world.load("intro");
  world.step();
  world.click("BtnJugar");
  world.step();
  EXPECT_EQ(world.scene(), "ActionCheck");
}

TEST_F(MenuTest, TheOverlayFadesTowardsDarkAndComesBackClearOnClose) {
  enterTitle();
  auto& overlay = world.get<qv::UiImage>("PanelOscuro");
  // A copy, not a reference, because the overlay's colour changes in the frames below and the
  // closing check needs the value from before.
  const glm::vec4 start = overlay.colour;
  EXPECT_EQ(menu().colorfinal, glm::vec4(0.0f, 0.0f, 0.0f, 0.75f));
  EXPECT_EQ(menu().cpanelOscuro, start);

  world.click("BtnOpciones");
  EXPECT_TRUE(world.active("PanelOscuro"));
  world.step();
  float first = overlay.colour.a;
  // One frame moves the alpha by 5/60 of the remaining distance to 0.75. From an alpha of 0 that
  // would be 0.75 * 0.0833 = 0.0625.
  EXPECT_NEAR(first, start.a + (0.75f - start.a) * (5.0f / 60.0f), 1e-4f);
  // At 60 frames a second this is 120 more frames, each leaving 11/12 of the gap. About 0.00003 of
  // it remains, well inside the tolerance, though the fade never lands exactly on its target.
  world.run(2.0);
  EXPECT_NEAR(overlay.colour.a, 0.75f, 1e-3f);

  world.click("CierraOpciones");
  EXPECT_FALSE(world.active("PanelOpciones"));
  EXPECT_FALSE(world.active("PanelOscuro"));
  // Compared exactly, because closing puts the saved colour back in one go instead of fading to
  // it.
  EXPECT_EQ(overlay.colour, start);
}

TEST_F(MenuTest, BackKeyClosesTheOptionsFirstAndQuitsTheSecondTime) {
  enterTitle();
  world.click("BtnOpciones");
  world.w.platform.keyDown("back");
  world.step();
  EXPECT_TRUE(world.active("PanelOpciones")) << "the menu acts on the release";
  world.w.platform.keyUp("back");
  world.step();
  EXPECT_FALSE(world.active("PanelOpciones"));
  EXPECT_FALSE(world.active("PanelOscuro"));
  EXPECT_FALSE(world.w.engine.quitRequested());

  world.back();
  EXPECT_TRUE(world.w.engine.quitRequested());
}

TEST_F(MenuTest, LinkButtonsOpenTheirSettingsAndKeepOnesAlreadySet) {
  // Set before the title loads, so that the menu finds this link already present when it fills in
  // the others.
  world.w.engine.settings().set(menuini::kLinkRate, "https://example.test/rate");
  enterTitle();
  const std::pair<const char*, const char*> links[] = {
      {"BtnRate", menuini::kLinkRate},       {"BtnMasJuegos", menuini::kLinkMoreGames},
      {"BtnFacebook", menuini::kLinkFacebook}, {"BtnYoutube", menuini::kLinkYoutube},
      {"BtnTwitter", menuini::kLinkTwitter},   {"BtnApp", menuini::kLinkApp},
  };
  std::vector<std::string> want;
  for (const auto& [button, setting] : links) {
    world.click(button);
    // The expected address is read back from the settings, so the test does not depend on the
    // menu's default links. The full list compared below also fixes the order and allows one
    // opened address per click.
    want.push_back(world.w.engine.settings().get(setting));
    EXPECT_FALSE(want.back().empty()) << setting;
  }
  EXPECT_EQ(world.w.platform.openedUrls(), want);
  EXPECT_EQ(want.front(), "https://example.test/rate");
}

}  // namespace
}  // namespace game::test
