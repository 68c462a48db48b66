// The real scene list, walked: every scene is entered, every way out of it is taken, and each must land on a
// scene of the list (strict mode: a way out naming anything else throws at once).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/camera/interfacerealidad.h"
#include "game/care/interface_habitacion.h"
#include "game/care/interfacecocina.h"
#include "game/chat/entrachat.h"
#include "game/jump/game_gui.h"
#include "game/musical/salabaile.h"
#include "game/pairs/gamemanager.h"
#include "game/room/interface.h"
#include "game/scenes/scene_names.h"
#include "game/state/menuini.h"
#include "game/state/minterface.h"
#include "game/sword/chanentrena.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

using namespace game::scenes;

TEST(SceneTable, IntroIsFirstTheRoomSecondAndEveryRowIsRegisteredInOrder) {
  const auto& table = sceneTable();
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table[kIntroIndex].name, kIntro);
  EXPECT_EQ(table[kRoomIndex].name, kActionCheck);
  GameWorld world;
  std::vector<std::string> names;
  for (const SceneRow& row : table) names.emplace_back(row.name);
  EXPECT_EQ(world.w.engine.sceneNames(), names);
  for (const SceneRow& row : table) EXPECT_TRUE(row.builder) << row.name << " has no builder";
}

// One way out: in scene `from`, send `message` to `object` (empty: press the back key), then let the load run;
// `thenBack` presses the back key once more first (a scene whose first back key only opens its end screen).
struct WayOut {
  std::string_view from;
  std::string_view object;
  std::string_view message;
  std::string_view to;
  bool thenBack = false;
};

std::ostream& operator<<(std::ostream& os, const WayOut& w) {
  return os << w.from << " --" << (w.message.empty() ? "back" : w.message) << "--> " << w.to;
}

constexpr std::string_view kBack = {};

std::vector<WayOut> waysOut() {
  std::vector<WayOut> out = {
      {kIntro, "menuini", menuini::Msg::BtnJugar, kActionCheck},
      {kIntro, "menuini", menuini::Msg::BtnChat, kChatmain},
      {kIntro, "menuini", menuini::Msg::BtnConectatres, kConectatres},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::Salir, kIntro},
      {kActionCheck, Interface::Obj::Controller, kBack, kIntro},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelCome, kCocina},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelDuerme, kHabitacion},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelRealidad, kRealidad},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelMemory, kJuegoparejas},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelJump, kJumpgame},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivel, kLocomotion},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelMusical, kMusical},
      {kActionCheck, Interface::Obj::Controller, Interface::Msg::CargaNivelConecta, kConectatres},
      // A fresh store starts level 1 at once: the back key leaves only from the level map, through Retorno.
      {kConectatres, "minterface", minterface::Msg::Retorno, kActionCheck},
      {kChatmain, "EntraChat", kBack, kIntro},
      {kRealidad, interfacerealidad::Obj::Controller, interfacerealidad::Msg::BotonSalir, kActionCheck},
      {kRealidad, interfacerealidad::Obj::Controller, kBack, kActionCheck},
      {kCocina, interfacecocina::Obj::Controller, interfacecocina::Msg::BotonSalir, kActionCheck},
      {kCocina, interfacecocina::Obj::Controller, kBack, kActionCheck},
      {kHabitacion, InterfaceHabitacion::Obj::Controller, InterfaceHabitacion::Msg::BotonSalir, kActionCheck},
      {kHabitacion, InterfaceHabitacion::Obj::Controller, kBack, kActionCheck},
      {kJuegoparejas, gamemanager::Obj::Controller, kBack, kActionCheck, true},
      {kJuegoparejas, gamemanager::Obj::Controller, gamemanager::Msg::Salir, kActionCheck, true},
      {kMusical, salabaile::Obj::Controller, salabaile::Msg::PulsaSalir, kActionCheck},
      {kMusical, salabaile::Obj::Controller, kBack, kActionCheck},
      {kLocomotion, chanentrena::Obj::Heroine, chanentrena::Msg::Salir, kActionCheck},
      {kLocomotion, chanentrena::Obj::Heroine, kBack, kActionCheck},
      {kJumpgame, "Main Camera", GameGUI::Msg::Salir, kActionCheck},
      {kJumpgame, "Main Camera", kBack, kActionCheck},
      {kJumpgame, "Main Camera", GameGUI::Msg::Reinicia, kJumpgame},
  };
  return out;
}

class WayOutTest : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutTest, LandsOnTheSceneItNames) {
  const WayOut& way = GetParam();
  GameWorld world;
  world.load(way.from);
  world.run(0.5);  // past the first frames: pages shown, greetings started
  if (way.from == kChatmain) {  // the chat's controller wakes when the player enters
    world.obj("EntraChat").send(entrachat::Msg::BtnEntraChat);
    world.step();
  }
  if (way.message.empty())
    world.pressBack();
  else
    world.obj(way.object).send(way.message);
  if (way.thenBack) {
    world.run(0.5);
    EXPECT_EQ(world.scene(), way.from) << "the first step stays";
    world.pressBack();
  }
  world.run(3.0);
  EXPECT_EQ(world.scene(), way.to);
  EXPECT_GE(world.w.engine.sceneIndex(world.scene()), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, WayOutTest, ::testing::ValuesIn(waysOut()));

// The walk above must cover the list: every scene is left at least once and reached at least once, so a new
// row cannot join the table without its ways out being walked.
TEST(SceneTable, TheWalkEntersAndReachesEveryScene) {
  std::set<std::string_view> left, reached{kIntro};  // the title is reached at launch
  for (const WayOut& w : waysOut()) {
    left.insert(w.from);
    reached.insert(w.to);
  }
  for (const SceneRow& row : sceneTable()) {
    EXPECT_TRUE(left.count(row.name)) << row.name << ": no way out of it is walked";
    EXPECT_TRUE(reached.count(row.name)) << row.name << ": no way into it is walked";
  }
}

}  // namespace
}  // namespace game::test
