// The match-three scene's way back: only the back key on the level map with the rules closed leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/minterface.h"
#include "game/scenes/scene_names.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

// Builds a small scene round the match-three controller and sends it the back key with the map and
// the rules shown or hidden. The scene has to be registered before it is loaded, and one frame
// with the key down decides the case: either the room is current and one full-screen advert was
// asked for, or the scene stays and no advert was. A separate test calls the way back directly.
struct ReturnCase {
  bool mapShown, rulesShown, leaves;
};

class MinterfaceTest : public ::testing::TestWithParam<ReturnCase> {
 protected:
  void SetUp() override {
    // The builder runs at the load below and reads the case's parameters then.
    world.w.engine.registerScene("tablero", [this](qv::Scene& s) {
      qv::GameObject& map = s.create("Mapa");
      qv::GameObject& rules = s.create("Rule");
      qv::GameObject& overlay = s.create("PanelOscuro");
      overlay.setActive(false);
      map.setActive(GetParam().mapShown);
      rules.setActive(GetParam().rulesShown);
      auto& m = s.create("minterface").add<minterface>();
      m.Mapa = qv::ObjectRef(&map);
      m.Rule = qv::ObjectRef(&rules);
      m.PanelOscuro = qv::ObjectRef(&overlay);
    });
    world.load("tablero");
    world.step();
  }
  GameWorld world;
};

TEST_P(MinterfaceTest, BackKeyLeadsToTheRoomOnlyFromTheMapWithTheRulesClosed) {
  world.w.platform.keyDown("back");
  // The press alone is enough here: the key is never released, unlike in the title menu, which
  // waits for the release.
  world.step();
  if (GetParam().leaves) {
    EXPECT_EQ(world.scene(), scenes::kActionCheck);
    EXPECT_EQ(std::count(world.adverts.begin(), world.adverts.end(), kMuestraCompleto), 1);
  } else {
    EXPECT_EQ(world.scene(), "tablero");
    EXPECT_TRUE(world.adverts.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MinterfaceTest,
                         ::testing::Values(ReturnCase{true, false, true}, ReturnCase{true, true, false},
                                           ReturnCase{false, false, false}));

TEST(MinterfaceRetorno, ShowsTheOverlayBeforeTheLoad) {
  GameWorld world;
  world.w.engine.registerScene("tablero", [](qv::Scene& s) {
    qv::GameObject& overlay = s.create("PanelOscuro");
    overlay.setActive(false);
    s.create("minterface").add<minterface>().PanelOscuro = qv::ObjectRef(&overlay);
  });
  world.load("tablero");
  // Called between frames, so the overlay can be seen while the old scene is still current; the
  // step below replaces that scene. The map and rules references stay unset, as this path does not
  // need them.
  world.get<minterface>("minterface").Retorno();
  EXPECT_TRUE(world.obj("PanelOscuro").activeInHierarchy());
  world.step();
  EXPECT_EQ(world.scene(), scenes::kActionCheck);
}

}  // namespace
}  // namespace game::test
