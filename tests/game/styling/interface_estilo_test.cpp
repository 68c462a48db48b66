// The styling controller on a small room: the hair-style table for any number of pieces, the style buttons and
// the style panel, hair colours, the eye and background buttons wrapping, backgrounds 11 and 12 and the music,
// skin tones, the sword, the worn items and the room's object switch, and the stored looks at room start.
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/styling/styling_world.h"

namespace game::test {
namespace {

// Cases print as their names in test output.
template <class Case>
  requires requires(const Case& c) { c.name; }
// Chosen for every case type that has a name member; GoogleTest finds it through the namespace of
// the case type. Without it a failing case would be printed as raw bytes. WrapCase and SettingCase
// have no name and bring their own overloads.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// [SECTION] the hair-style table

struct HairCase {
  const char* name;
  int pieces;
  int style;
  // One digit for each piece, 1 for shown, so the length of the string must match the number of
  // pieces.
  const char* before;  // pieces shown before, piece 0 first
  const char* after;
  bool fringes;        // both fringes shown afterwards (otherwise both hidden)
};

// The long style shows every piece and then hides n - 3, 4 and 5. With six pieces that leaves
// 111000, with seven 1111001, and with three pieces n - 3 is piece 0, which gives 011 because
// pieces 4 and 5 do not exist and are skipped. The elf style shows the fixed piece 5 and not the
// last one, hence 00000100 with eight pieces.
class HairStyleTable : public ::testing::TestWithParam<HairCase> {};

TEST_P(HairStyleTable, ShowsThePiecesOfTheStyleInTheOrderOfItsSteps) {
  const HairCase& c = GetParam();
  StylingWorld world(StylingOptions{.pieces = c.pieces});
  world.load();
  // Set after the load, because the room's start draws a style of its own and would overwrite the
  // row.
  world.setPieces(c.before);
  for (const char* f : {"Flequillo0", "Flequillo1"}) world.setShown(f, false);  // the table shows them first
  world.room->TipoPeloCorto = c.style;
  world.estilo->AjustaMelena();
  EXPECT_EQ(world.pieces(), c.after);
  // An unknown style still brings the fringes back although it leaves the pieces alone: they are
  // shown before the style is looked at, and only styles 3 and 4 hide them again.
  if (c.fringes)
    EXPECT_TRUE(world.fringes());
  else
    EXPECT_TRUE(world.fringesHidden());
}

// With six pieces n - 3 is piece 3. With seven it is piece 4, which the short style shows and then hides again
// and the long style hides twice; with eight it is piece 5, named twice by the long and the medium styles.
INSTANTIATE_TEST_SUITE_P(
    Styles, HairStyleTable,
    ::testing::Values(HairCase{"Six_Short", 6, 0, "101010", "000100", true},
                      HairCase{"Six_Long", 6, 1, "000000", "111000", true},
                      HairCase{"Six_Medium", 6, 2, "000000", "010000", true},
                      HairCase{"Six_Fringe", 6, 3, "111111", "000010", false},
                      HairCase{"Six_Elf", 6, 4, "111111", "000001", false},
                      HairCase{"Seven_ShortShowsAndHidesTheSamePiece", 7, 0, "1111111", "0000000", true},
                      HairCase{"Seven_Long", 7, 1, "0000000", "1111001", true},
                      HairCase{"Seven_Medium", 7, 2, "0000000", "0101001", true},
                      HairCase{"Eight_Short", 8, 0, "11111111", "00000100", true},
                      HairCase{"Eight_LongHidesOnePieceTwice", 8, 1, "00000000", "11110011", true},
                      HairCase{"Eight_MediumHidesOnePieceTwice", 8, 2, "00000000", "01010011", true},
                      HairCase{"Eight_Elf", 8, 4, "11111111", "00000100", false},
                      HairCase{"UnknownStyleKeepsThePieces", 6, 5, "100101", "100101", true},
                      HairCase{"NegativeStyleKeepsThePieces", 6, -1, "011010", "011010", true},
                      HairCase{"FewerPiecesThanTheTableNames_Long", 3, 1, "000", "011", true},
                      HairCase{"FewerPiecesThanTheTableNames_Fringe", 3, 3, "111", "000", false}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] the style buttons and the style panel

struct StyleButton {
  // A pointer to the button's handler, so that one test body can press all six buttons.
  void (InterfaceEstilo::*press)();
  const char* name;
  int style;
};

class StyleButtons : public ::testing::TestWithParam<StyleButton> {};

TEST_P(StyleButtons, ClickSetTheStyleDrawItAndStoreItAtOnce) {
  const StyleButton& b = GetParam();
  StylingWorld world;
  world.load();
  // Starts from medium hair. In the Medio case the style is already right, and the button must
  // still click and store it.
  world.room->TipoPeloCorto = 2;
  size_t clicks = world.clicks();
  (world.estilo->*b.press)();
  EXPECT_EQ(world.room->TipoPeloCorto, b.style);
  EXPECT_EQ(world.clicks(), clicks + 1);
  // Checked apart from the value, so that a fallback for a missing key cannot pass for a stored
  // style.
  ASSERT_TRUE(world.store().has("TipoPeloCorto"));
  EXPECT_EQ(world.store().getInt("TipoPeloCorto"), b.style);
  std::string drawn = world.pieces();
  // The same pieces as the table draws for that style.
  world.setPieces("101010");
  // The row was just scrambled, so an equal result has to come from drawing the style again and
  // not from pieces left over by the button.
  world.estilo->AjustaMelena();
  EXPECT_EQ(world.pieces(), drawn);
}

INSTANTIATE_TEST_SUITE_P(All, StyleButtons,
                         ::testing::Values(StyleButton{&InterfaceEstilo::BtnPeloCorto, "Corto", 0},
                                           StyleButton{&InterfaceEstilo::BtnPeloLargo, "Largo", 1},
                                           StyleButton{&InterfaceEstilo::BtnPeloMedio, "Medio", 2},
                                           StyleButton{&InterfaceEstilo::BtnPeloFlequillo, "Flequillo", 3},
                                           StyleButton{&InterfaceEstilo::BtnPeloCasco, "Casco", 3},
                                           StyleButton{&InterfaceEstilo::BtnPeloElfo, "Elfo", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StylePanel, FringeAndHelmetDrawTheSameHair) {
  StylingWorld world;
  world.load();
  world.estilo->BtnPeloFlequillo();
  std::string fringe = world.pieces();
  bool fringes = world.fringes();
  // Long hair in between changes the pieces to 111000, so the helmet button has to redraw them
  // itself for the comparison to hold.
  world.estilo->BtnPeloLargo();
  world.estilo->BtnPeloCasco();
  EXPECT_EQ(world.pieces(), fringe);
  EXPECT_EQ(world.fringes(), fringes);
  EXPECT_EQ(world.pieces(), "000010");
}

TEST(StylePanel, OpeningItCountsAsShortHairWithoutRedrawingOrStoringIt) {
  StylingWorld world;
  // The function given to load runs before the room's start, so the start draws long hair from the
  // controller's initial value while the store stays empty.
  world.load([](StylingWorld& w) { w.room->TipoPeloCorto = 1; });
  ASSERT_EQ(world.pieces(), "111000") << "long hair from the room's start";
  world.setShown("PanelColores", true);
  // Puts the camera in close-up first; otherwise the check that the panel restores the ordinary
  // field of view would pass without any change.
  world.camera().setFieldOfView(InterfaceEstilo::kCloseUpFieldOfView);
  size_t clicks = world.clicks();

  world.estilo->PulsaBotonPeloCorto();
  EXPECT_EQ(world.room->TipoPeloCorto, 0);
  EXPECT_EQ(world.pieces(), "111000") << "the hair on screen stays long";
  EXPECT_TRUE(world.fringes());
  EXPECT_FALSE(world.store().has("TipoPeloCorto"));
  EXPECT_TRUE(world.shown("panelPelos"));
  EXPECT_FALSE(world.shown("PanelColores"));
  EXPECT_FLOAT_EQ(world.camera().fieldOfView(), Interface::kFieldOfView);
  EXPECT_EQ(world.clicks(), clicks + 1);

  // Saving writes the index and not what is on screen. Merely opening the panel and then leaving
  // therefore stores short hair, although the long hair was never redrawn.
  world.room->GuardaDatos();  // leaving the room at once
  EXPECT_EQ(world.store().getInt("TipoPeloCorto"), 0);
}

TEST(StylePanel, TheFringesFollowOcultaFlequillo) {
  StylingWorld world;
  world.load();
  // The argument says whether the fringes are shown, opposite to what the method's name suggests:
  // false hides both and true shows both.
  world.estilo->OcultaFlequillo(false);
  EXPECT_TRUE(world.fringesHidden());
  world.estilo->OcultaFlequillo(true);
  EXPECT_TRUE(world.fringes());
}

// [SECTION] hair colours

TEST(HairColour, TheColourPanelOpensInPlaceOfTheStylePanelWithTheCameraBack) {
  StylingWorld world;
  world.load();
  world.setShown("panelPelos", true);
  // Moves the camera away from its saved place and narrows the view, so that both have to be
  // restored for the checks below to pass.
  world.camera().transform().setPosition({0.0f, 1.33f, 2.6f});
  world.camera().setFieldOfView(InterfaceEstilo::kCloseUpFieldOfView);
  size_t clicks = world.clicks();
  world.estilo->PulsaBotonPelo();
  EXPECT_TRUE(world.shown("PanelColores"));
  EXPECT_FALSE(world.shown("panelPelos"));
  EXPECT_EQ(world.camera().transform().position(), world.room->PosCam);
  EXPECT_FLOAT_EQ(world.camera().fieldOfView(), Interface::kFieldOfView);
  EXPECT_EQ(world.clicks(), clicks + 1);
}

TEST(HairColour, APickedColourShowsAtOnceAndMakesHerHappy) {
  StylingWorld world;
  world.load();
  size_t clicks = world.clicks();
  world.estilo->CambiaColorPelo(5);
  EXPECT_EQ(world.room->Pelo, 5);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Pelo), "hair5");
  EXPECT_EQ(world.happy, 1);
  EXPECT_EQ(world.clicks(), clicks + 1);
}

TEST(HairColour, AColourTheListDoesNotHoldChangesNothing) {
  StylingWorld world;
  world.load();
  world.estilo->CambiaColorPelo(2);
  world.logLines();
  // Index 6 is the first one past the end, since 5 is accepted above; -1 and 1000 cover the other
  // side and a far value. The index and the texture must both stay at 2, or a later save would
  // store a colour that is not on screen.
  for (int bad : {6, -1, 1000}) {
    world.estilo->CambiaColorPelo(bad);
    EXPECT_EQ(world.room->Pelo, 2) << bad;
    EXPECT_EQ(StylingWorld::texture(world.estilo->Pelo), "hair2") << bad;
    EXPECT_TRUE(world.logged("no hair colour " + std::to_string(bad))) << bad;
  }
  // The single count comes from the valid pick of colour 2; the three refused ones do not make her
  // happy.
  EXPECT_EQ(world.happy, 1);
}

// [SECTION] the eye and background buttons

struct WrapCase {
  int from;
  int to;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.from << " -> " << c.to; }

// An index outside the list goes to 0 and is not folded back by a remainder. From 40 a remainder
// of six would give 41 % 6 = 5, and from -3 it would give -2, while the button shows colour 0 in
// both cases.
class EyeButton : public ::testing::TestWithParam<WrapCase> {};

TEST_P(EyeButton, StepsToTheNextColourOnBothEyesAndWrapsToTheFirst) {
  StylingWorld world;  // six eye colours
  world.load();
  // Only the index is set, without drawing, so the textures checked below must come from the press
  // itself.
  world.room->Ojos = GetParam().from;
  size_t clicks = world.clicks();
  world.estilo->PulsaBotonOjos();
  int to = GetParam().to;
  EXPECT_EQ(world.room->Ojos, to);
  EXPECT_EQ(StylingWorld::texture(world.estilo->OjoIzq), "left" + std::to_string(to));
  EXPECT_EQ(StylingWorld::texture(world.estilo->OjoDer), "right" + std::to_string(to));
  EXPECT_FLOAT_EQ(world.camera().fieldOfView(), InterfaceEstilo::kCloseUpFieldOfView);
  EXPECT_TRUE(world.room->BotonOjosPulsado) << "the close-up starts";
  EXPECT_EQ(world.clicks(), clicks + 1);
}

// From the last colour, and from indexes the list never held (an older stored value), back to the first.
INSTANTIATE_TEST_SUITE_P(Wrap, EyeButton,
                         ::testing::Values(WrapCase{0, 1}, WrapCase{4, 5}, WrapCase{5, 0}, WrapCase{40, 0},
                                           WrapCase{-3, 0}, WrapCase{-1, 0}));

TEST(EyeButton, SixPressesComeBackToTheFirstColour) {
  StylingWorld world;
  world.load();
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    world.estilo->PulsaBotonOjos();
    seen.push_back(world.room->Ojos);
  }
  // Nothing is stored, so the walk begins at index 0; the first press shows colour 1 and the sixth
  // closes the circle.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

struct BackgroundCase {
  const char* name;
  size_t backgrounds;
  // With twelve textures the last index is 11, so four presses from 9 give 10, 11, 0, 1. With
  // eleven the walk turns back after 10 and neither special setting is reached.
  std::vector<int> walk;  // the backgrounds shown by presses starting from 9
};

class BackgroundButton : public ::testing::TestWithParam<BackgroundCase> {};

// Backgrounds 11 and 12 come up only when the list is long enough to hold them.
TEST_P(BackgroundButton, WrapsPastTheLastTexture) {
  const BackgroundCase& c = GetParam();
  StylingWorld world(StylingOptions{.backgrounds = c.backgrounds});
  world.load();
  // Sets the index without drawing it; the button works from the index alone.
  world.room->Fondo = 9;
  std::vector<int> walk;
  for (size_t i = 0; i < c.walk.size(); ++i) {
    world.estilo->PulsaBotonPaisaje();
    walk.push_back(world.room->Fondo);
  }
  EXPECT_EQ(walk, c.walk);
}

INSTANTIATE_TEST_SUITE_P(Lengths, BackgroundButton,
                         ::testing::Values(BackgroundCase{"Thirteen", 13, {10, 11, 12, 0, 1}},
                                           BackgroundCase{"Twelve", 12, {10, 11, 0, 1}},
                                           BackgroundCase{"Eleven", 11, {10, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundButton, PutsTheSwordAtRestAndTheCameraBackAndClicks) {
  StylingWorld world;
  world.store().setInt("Espada", 3);
  world.load();
  // The stored 3 marks the sword as worn, and this puts it in her hand, so the button has
  // something to put back.
  world.estilo->CambiaEspada(true);
  world.camera().setFieldOfView(InterfaceEstilo::kCloseUpFieldOfView);
  size_t clicks = world.clicks();
  world.estilo->PulsaBotonPaisaje();
  EXPECT_TRUE(world.shown("Espada"));
  EXPECT_FALSE(world.shown("Espada2"));
  EXPECT_FLOAT_EQ(world.camera().fieldOfView(), Interface::kFieldOfView);
  EXPECT_EQ(world.clicks(), clicks + 1);
}

// [SECTION] backgrounds 11 and 12, and the music

struct SettingCase {
  int fondo;
  // One digit for each set in that order, so 010 means only the forest is shown.
  const char* sets;     // "Habitacion", "PaisajeBosque", "PaisajeEstrellas" shown
  const char* painted;  // suffix of the background, floor and normal map textures afterwards
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << "background " << c.fondo; }

class Settings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(Settings, ElevenAndTwelveShowTheirSetAndLeaveTheRoomsTexturesAlone) {
  const SettingCase& c = GetParam();
  StylingWorld world;
  world.load();
  // Paints background 3 first, which gives the untouched textures a recognisable suffix. Case 11
  // then expects the sets 010 and still background3, floor3 and bump3, while case 10 expects 100
  // and the suffix 10 on all three.
  world.room->Fondo = 3;
  world.estilo->AjustaPaisaje();
  world.room->Fondo = c.fondo;
  world.estilo->AjustaPaisaje();
  std::string sets;
  for (const char* s : {"Habitacion", "PaisajeBosque", "PaisajeEstrellas"}) sets += world.shown(s) ? '1' : '0';
  EXPECT_EQ(sets, c.sets);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Fondo), std::string("background") + c.painted);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Suelo), std::string("floor") + c.painted);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Suelo, "_BumpMap"), std::string("bump") + c.painted);
}

// An index no list holds shows the ordinary room with the textures it had.
INSTANTIATE_TEST_SUITE_P(Backgrounds, Settings,
                         ::testing::Values(SettingCase{0, "100", "0"}, SettingCase{10, "100", "10"},
                                           SettingCase{11, "010", "3"}, SettingCase{12, "001", "3"},
                                           SettingCase{13, "100", "3"}, SettingCase{-2, "100", "3"}));

TEST(Settings, LeavingASpecialSettingPaintsTheRoomAgain) {
  StylingWorld world;
  world.load();
  world.room->Fondo = 12;
  world.estilo->AjustaPaisaje();
  // Index 12 is the last of the default list, so one press wraps to 0, an ordinary background,
  // which has to bring the room back and repaint it.
  world.estilo->PulsaBotonPaisaje();
  EXPECT_EQ(world.room->Fondo, 0);
  EXPECT_TRUE(world.shown("Habitacion"));
  EXPECT_FALSE(world.shown("PaisajeEstrellas"));
  EXPECT_EQ(StylingWorld::texture(world.estilo->Fondo), "background0");
}

TEST(Settings, AnIndexNoListHoldsIsLoggedAndKept) {
  StylingWorld world;
  world.load();
  world.logLines();
  world.room->Fondo = 40;
  world.estilo->AjustaPaisaje();
  EXPECT_TRUE(world.logged("no background 40"));
  // The index is kept as it is and not clamped, so saving writes 40 back and a stored value that
  // this list cannot show is not lost.
  EXPECT_EQ(world.room->Fondo, 40);
  world.room->GuardaDatos();
  EXPECT_EQ(world.store().getInt("Fondo"), 40);
}

TEST(Settings, TheMusicPlaysOnlyWhenTheStoredSettingIsOne) {
  // An empty optional leaves the key out of the store altogether, which has to mute the music just
  // as 0 and 2 do.
  const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, true}};
  for (const auto& [musica, muted] : cases) {
    StylingWorld world;
    if (musica) world.store().setInt("Musica", *musica);
    world.load();
    // Starts from the opposite of the expected state, so the check passes only if adjusting the
    // background sets the mute either way.
    world.music().setMute(!muted);
    world.estilo->AjustaPaisaje();
    EXPECT_EQ(world.music().mute(), muted) << (musica ? std::to_string(*musica) : "absent");
  }
}

// [SECTION] skin tones

TEST(Skin, AToneSetsBodyFaceAndBrowsTogetherWithoutAClick) {
  StylingWorld world;
  world.load();
  // The controller starts with tone 2 as its index while the body still wears the scene's texture:
  // the index and the picture agree only after the first call to CambiaPiel.
  EXPECT_EQ(world.estilo->PielEstilo, 2);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Piel), "Piel/scene") << "not applied at the room's start";
  size_t clicks = world.clicks();
  world.estilo->CambiaPiel(0);
  EXPECT_EQ(world.estilo->PielEstilo, 0);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Piel), "skin0");
  EXPECT_EQ(StylingWorld::texture(world.estilo->Rostro), "face0");
  EXPECT_EQ(StylingWorld::texture(world.estilo->Cejas), "brows0");
  EXPECT_EQ(world.clicks(), clicks);
}

TEST(Skin, AToneMissingFromAnyListChangesNothing) {
  StylingWorld world;
  world.load();
  world.estilo->CambiaPiel(1);
  // Only the brows list is shortened, yet body and face must also stay at tone 1 for tone 2. All
  // three lists are checked before anything is painted, as painting one by one would leave a mixed
  // face.
  world.estilo->TexturasCejas.pop_back();  // brows for tones 0 and 1 only
  for (int bad : {2, 3, -1}) {
    world.estilo->CambiaPiel(bad);
    EXPECT_EQ(world.estilo->PielEstilo, 1) << bad;
    EXPECT_EQ(StylingWorld::texture(world.estilo->Piel), "skin1") << bad;
    EXPECT_EQ(StylingWorld::texture(world.estilo->Rostro), "face1") << bad;
  }
}

// [SECTION] the sword

struct SwordCase {
  const char* name;
  std::optional<int> espada;
  bool enmano;
  // Both true can only mean that the sword was left alone, because every value that passes the
  // guard hides at least one of the two objects.
  bool restShown, handShown;  // afterwards; both start shown, as a scene might have them
};

class Sword : public ::testing::TestWithParam<SwordCase> {};

TEST_P(Sword, ShowsInHandOrAtRestOnlyWhenWorn) {
  const SwordCase& c = GetParam();
  StylingWorld world;
  if (c.espada) world.store().setInt("Espada", *c.espada);
  world.load();
  // Set after the load, since the room's start already places the sword once. With 3 stored and
  // the hand asked for, the resting sword is hidden and the other stays; with 1 or 2 both
  // disappear.
  world.setShown("Espada", true);
  world.setShown("Espada2", true);
  world.estilo->CambiaEspada(c.enmano);
  EXPECT_EQ(world.shown("Espada"), c.restShown);
  EXPECT_EQ(world.shown("Espada2"), c.handShown);
}

INSTANTIATE_TEST_SUITE_P(Keys, Sword,
                         ::testing::Values(SwordCase{"AbsentLeavesTheScene", std::nullopt, true, true, true},
                                           SwordCase{"NegativeLeavesTheScene", -1, false, true, true},
                                           SwordCase{"PutAwayHidesBoth", 1, true, false, false},
                                           SwordCase{"WornInHand", 3, true, false, true},
                                           SwordCase{"WornAtRest", 3, false, true, false},
                                           SwordCase{"OtherValueHidesBoth", 2, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every room button but the pose buttons puts the sword back at rest; the controller's own operations go
// through the same rule.
TEST(Sword, TheStylingButtonsPutItBackAtRest) {
  using Press = std::function<void(InterfaceEstilo&)>;
  const std::pair<const char*, Press> presses[] = {
      {"PulsaBotonPelo", [](InterfaceEstilo& e) { e.PulsaBotonPelo(); }},
      {"CambiaColorPelo", [](InterfaceEstilo& e) { e.CambiaColorPelo(1); }},
      {"PulsaBotonPeloCorto", [](InterfaceEstilo& e) { e.PulsaBotonPeloCorto(); }},
      {"PulsaBotonOjos", [](InterfaceEstilo& e) { e.PulsaBotonOjos(); }},
      {"PulsaBotonPaisaje", [](InterfaceEstilo& e) { e.PulsaBotonPaisaje(); }},
  };
  for (const auto& [name, press] : presses) {
    // A new world for each button, so that a sword put back by one press cannot hide the failure
    // of the next.
    StylingWorld world;
    world.store().setInt("Espada", 3);
    world.load();
    world.room->CambiaEspada(true);
    // Makes sure the sword really is in hand first; without this the checks after the press could
    // pass on a sword that never moved.
    ASSERT_TRUE(world.shown("Espada2"));
    press(*world.estilo);
    EXPECT_TRUE(world.shown("Espada")) << name;
    EXPECT_FALSE(world.shown("Espada2")) << name;
  }
}

// [SECTION] worn items and placed companions

using Keys = std::vector<std::pair<const char*, int>>;
using States = std::map<std::string, bool>;

struct WearCase {
  const char* name;
  Keys keys;
  States before;  // objects given this state after the room's start, before ColocaObjetos
  States after;
};

// The current glasses and hat count from 1, with 0 for none: GafaActual 2 shows only Gafas2, and 4
// is past the three there are, so all are hidden. For single items 3 means worn. The Falda key
// works the other way round from the rest: 3 hides the object of that name and 1 or 2 shows it.
class Wear : public ::testing::TestWithParam<WearCase> {};

TEST_P(Wear, FollowsTheWardrobeKeys) {
  const WearCase& c = GetParam();
  StylingWorld world;
  world.load();
  // The keys are written after the room's start, which ran on an empty store, so the result comes
  // from ColocaObjetos reading the store again on its call. The object states follow, and must be
  // set before that call.
  for (const auto& [key, value] : c.keys) world.store().setInt(key, value);
  for (const auto& [name, on] : c.before) world.setShown(name, on);
  world.estilo->ColocaObjetos();
  for (const auto& [name, on] : c.after) EXPECT_EQ(world.shown(name), on) << name;
}

// A mix that no choice of glasses can produce, since at most one pair is ever worn. Finding it
// unchanged proves that the group was skipped.
const States kGlassesMixed{{"Gafas1", true}, {"Gafas2", false}, {"Gafas3", true}};
const States kHatsMixed{{"Sombrero1", false}, {"Sombrero2", true}, {"Sombrero3", false}, {"Sombrero4", true}};

INSTANTIATE_TEST_SUITE_P(
    Groups, Wear,
    ::testing::Values(
        // Nothing of a kind owned: that kind keeps its scene state.
        WearCase{"NoGlassesOwnedKeepsTheScene", {{"Gafas", 0}, {"GafaActual", 2}}, kGlassesMixed, kGlassesMixed},
        WearCase{"GlassesOwnedNoneWorn", {{"Gafas", 5}, {"GafaActual", 0}}, kGlassesMixed,
                 {{"Gafas1", false}, {"Gafas2", false}, {"Gafas3", false}}},
        WearCase{"GlassesWorn", {{"Gafas", 2}, {"GafaActual", 2}}, kGlassesMixed,
                 {{"Gafas1", false}, {"Gafas2", true}, {"Gafas3", false}}},
        WearCase{"GlassesWornPastTheList", {{"Gafas", 7}, {"GafaActual", 4}}, kGlassesMixed,
                 {{"Gafas1", false}, {"Gafas2", false}, {"Gafas3", false}}},
        WearCase{"NoHatsOwnedKeepsTheScene", {{"SombreroActual", 1}}, kHatsMixed, kHatsMixed},
        WearCase{"HatWorn", {{"Sombreros", 8}, {"SombreroActual", 4}}, kHatsMixed,
                 {{"Sombrero1", false}, {"Sombrero2", false}, {"Sombrero3", false}, {"Sombrero4", true}}},
        WearCase{"HatPastTheList", {{"Sombreros", 15}, {"SombreroActual", 5}}, kHatsMixed,
                 {{"Sombrero1", false}, {"Sombrero2", false}, {"Sombrero3", false}, {"Sombrero4", false}}},
        WearCase{"RibbonNotOwnedKeepsTheScene", {}, {{"Lazo", true}}, {{"Lazo", true}}},
        WearCase{"RibbonPutAway", {{"Cintapelo", 1}}, {{"Lazo", true}}, {{"Lazo", false}}},
        WearCase{"RibbonWorn", {{"Cintapelo", 3}}, {{"Lazo", false}}, {{"Lazo", true}}},
        WearCase{"NoSkirtItemNotOwnedKeepsTheScene", {{"Falda", 0}}, {{"Falda", false}}, {{"Falda", false}}},
        WearCase{"NoSkirtItemPutAwayShowsTheSkirt", {{"Falda", 1}}, {{"Falda", false}}, {{"Falda", true}}},
        WearCase{"NoSkirtItemWornHidesTheSkirt", {{"Falda", 3}}, {{"Falda", true}}, {{"Falda", false}}},
        WearCase{"NoSkirtItemOtherValueShowsTheSkirt", {{"Falda", 2}}, {{"Falda", false}}, {{"Falda", true}}},
        WearCase{"BowNotOwnedKeepsTheScene", {}, {{"Arco", true}}, {{"Arco", true}}},
        WearCase{"BowPutAway", {{"Arco", 1}}, {{"Arco", true}}, {{"Arco", false}}},
        WearCase{"BowWorn", {{"Arco", 3}}, {{"Arco", false}}, {{"Arco", true}}},
        // The jacket and the last group have no guard: not owned means hidden.
        WearCase{"JacketNotOwnedIsHidden", {}, {{"Chaquet", true}}, {{"Chaquet", false}}},
        WearCase{"JacketWorn", {{"Chaqueta", 3}}, {{"Chaquet", false}}, {{"Chaquet", true}}},
        WearCase{"PlacedWhenThree",
                 {{"Orejas", 3}, {"Mascara", 3}, {"MascaraBio", 3}, {"totoro", 3}, {"dragon", 3}, {"gatito", 3}},
                 {},
                 {{"Orejas", true}, {"Mascara", true}, {"MascaraBio", true}, {"totoro", true}, {"dragon", true},
                  {"gatito", true}}},
        WearCase{"PutAwayOrNotOwnedIsHidden",
                 {{"Orejas", 1}, {"Mascara", 0}, {"totoro", 1}, {"gatito", 2}},
                 {{"Orejas", true}, {"Mascara", true}, {"MascaraBio", true}, {"totoro", true}, {"dragon", true},
                  {"gatito", true}},
                 {{"Orejas", false}, {"Mascara", false}, {"MascaraBio", false}, {"totoro", false}, {"dragon", false},
                  {"gatito", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DressCase {
  const char* name;
  Keys keys;
  const char* texture;
};

// Dresses count from 1 while the textures count from 0, so dress 3 wears dress2. Numbers 0 and 1
// both give dress0, and so do 6, which is past the five textures, and -4. Only when no dresses are
// owned does the texture stay as it was.
class Dress : public ::testing::TestWithParam<DressCase> {};

TEST_P(Dress, TheWornDressOrTheDefault) {
  StylingWorld world;  // five dress textures
  world.load();
  // A texture from outside the list, so that keeping the old one can be told from putting on the
  // default dress.
  world.estilo->Ropa->setMainTexture(qv::Texture::solid("dress/before", qv::colors::white));
  for (const auto& [key, value] : GetParam().keys) world.store().setInt(key, value);
  world.estilo->ColocaObjetos();
  EXPECT_EQ(StylingWorld::texture(world.estilo->Ropa), GetParam().texture);
}

INSTANTIATE_TEST_SUITE_P(Keys, Dress,
                         ::testing::Values(DressCase{"NoDressesOwnedKeepsTheTexture", {{"VestidoActual", 3}}, "dress/before"},
                                           DressCase{"NoneWornIsTheDefault", {{"Vestidos", 1}, {"VestidoActual", 0}}, "dress0"},
                                           DressCase{"DressOneIsTheDefault", {{"Vestidos", 1}, {"VestidoActual", 1}}, "dress0"},
                                           DressCase{"DressThree", {{"Vestidos", 7}, {"VestidoActual", 3}}, "dress2"},
                                           DressCase{"TheLastDress", {{"Vestidos", 31}, {"VestidoActual", 5}}, "dress4"},
                                           DressCase{"PastTheListKeepsTheDefault", {{"Vestidos", 31}, {"VestidoActual", 6}}, "dress0"},
                                           DressCase{"NegativeKeepsTheDefault", {{"Vestidos", 1}, {"VestidoActual", -4}}, "dress0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomObjects, EachSetBitHidesItsObject) {
  // The lowest bit belongs to Objeto0, the first digit of the row. 0b10101 hides objects 0, 2 and
  // 4 and gives 01010. In 32 | 2 bit 5 has no object and is ignored, while bit 1 hides Objeto1,
  // giving 10111.
  const std::pair<int, const char*> cases[] = {{0, "11111"}, {0b10101, "01010"}, {31, "00000"}, {32 | 2, "10111"}};
  for (const auto& [bits, shown] : cases) {
    StylingWorld world;
    world.load();
    // Starts with every other object shown, so the call has to switch objects on as well as off;
    // with 0 it must show the two hidden ones.
    for (int i = 0; i < 5; ++i) world.setShown("Objeto" + std::to_string(i), i % 2 == 0);
    world.estilo->RopaIdx = bits;
    world.estilo->AsignaObjetos();
    std::string row;
    for (int i = 0; i < 5; ++i) row += world.shown("Objeto" + std::to_string(i)) ? '1' : '0';
    EXPECT_EQ(row, shown) << bits;
  }
}

// [SECTION] the stored looks at room start

struct LooksCase {
  const char* name;
  Keys stored;
  // For SomeStored the keys hold eyes 3 and background 9, while hair 1 and style 1 come from the
  // initial settings, which gives 1, 3, 1, 9.
  int pelo, ojos, tipo, fondo;  // the controller's indexes after the start
};

class StoredLooks : public ::testing::TestWithParam<LooksCase> {};

// The room's initial settings here are hair 1, eyes 2, long hair and background 3; a stored key wins even
// when it holds 0.
TEST_P(StoredLooks, ReadWhenPresentAndDrawnAtStart) {
  const LooksCase& c = GetParam();
  StylingWorld world;
  world.store().setInt("Espada", 3);
  // The store has to be filled before the load, because the start reads it. The initial settings
  // are given inside the load, after the scene is built and before that start, so that stored keys
  // can override them.
  for (const auto& [key, value] : c.stored) world.store().setInt(key, value);
  world.load([](StylingWorld& w) {
    w.room->Pelo = 1;
    w.room->Ojos = 2;
    w.room->TipoPeloCorto = 1;
    w.room->Fondo = 3;
    // Shows the sword in hand before the start, so the last two checks prove that the start puts
    // it at rest.
    w.setShown("Espada2", true);
  });
  Interface& r = *world.room;
  EXPECT_EQ(r.Pelo, c.pelo);
  EXPECT_EQ(r.Ojos, c.ojos);
  EXPECT_EQ(r.TipoPeloCorto, c.tipo);
  EXPECT_EQ(r.Fondo, c.fondo);
  EXPECT_EQ(StylingWorld::texture(world.estilo->Pelo), "hair" + std::to_string(c.pelo));
  EXPECT_EQ(StylingWorld::texture(world.estilo->OjoIzq), "left" + std::to_string(c.ojos));
  EXPECT_EQ(StylingWorld::texture(world.estilo->OjoDer), "right" + std::to_string(c.ojos));
  EXPECT_EQ(StylingWorld::texture(world.estilo->Ropa), "dress0");
  EXPECT_EQ(StylingWorld::texture(world.estilo->Fondo), "background" + std::to_string(c.fondo));
  // Drawing the style once more must change nothing. If the start had only read the index without
  // drawing it, this second call would alter the row in the cases whose style differs from the
  // pieces on screen.
  std::string drawn = world.pieces();
  world.estilo->AjustaMelena();
  EXPECT_EQ(world.pieces(), drawn) << "the stored style is drawn";
  EXPECT_TRUE(world.shown("Espada")) << "the sword at rest";
  EXPECT_FALSE(world.shown("Espada2"));
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredLooks,
                         ::testing::Values(LooksCase{"NoneStored", {}, 1, 2, 1, 3},
                                           LooksCase{"AllStored", {{"Pelo", 4}, {"Ojos", 5}, {"TipoPeloCorto", 4}, {"Fondo", 7}}, 4, 5, 4, 7},
                                           LooksCase{"StoredZeros", {{"Pelo", 0}, {"Ojos", 0}, {"TipoPeloCorto", 0}, {"Fondo", 0}}, 0, 0, 0, 0},
                                           LooksCase{"SomeStored", {{"Ojos", 3}, {"Fondo", 9}}, 1, 3, 1, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredLooksAtStart, StyleAndSettingAreDrawnAndTheSkinIsLeftAlone) {
  StylingWorld world;
  world.store().setInt("TipoPeloCorto", 4);
  world.store().setInt("Fondo", 11);
  world.load();
  EXPECT_EQ(world.pieces(), "000001");
  EXPECT_TRUE(world.fringesHidden());
  EXPECT_TRUE(world.shown("PaisajeBosque"));
  EXPECT_FALSE(world.shown("Habitacion"));
  // Background 11 shows the forest and paints nothing, so the room's wall still has the texture
  // the scene was built with.
  EXPECT_EQ(StylingWorld::texture(world.estilo->Fondo), "Fondo/scene");
  EXPECT_EQ(StylingWorld::texture(world.estilo->Piel), "Piel/scene");
}

TEST(StoredLooksAtStart, ValuesTheListsDoNotHoldKeepThePicturesAndAreStoredBackUnchanged) {
  StylingWorld world;
  // Each value lies outside what its list or table holds, one of them below zero, so every look
  // takes its refusing path during the same start.
  const Keys stored = {{"Pelo", 99}, {"Ojos", -7}, {"TipoPeloCorto", 9}, {"Fondo", 64}};
  for (const auto& [key, value] : stored) world.store().setInt(key, value);
  world.load();
  EXPECT_EQ(StylingWorld::texture(world.estilo->Pelo), "Pelo/scene");
  EXPECT_EQ(StylingWorld::texture(world.estilo->OjoIzq), "OjoIzq/scene");
  EXPECT_EQ(StylingWorld::texture(world.estilo->Fondo), "Fondo/scene");
  EXPECT_EQ(world.pieces(), "111111") << "an unknown style leaves the pieces";
  EXPECT_TRUE(world.fringes());
  EXPECT_TRUE(world.logged("no hair colour 99"));
  // Saving writes back the indexes as they were read. Replacing them with a valid one at the start
  // would change the player's stored looks merely by entering the room.
  world.room->GuardaDatos();
  for (const auto& [key, value] : stored) EXPECT_EQ(world.store().getInt(key), value) << key;
}

}  // namespace
}  // namespace game::test
