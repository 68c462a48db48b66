// The bedroom on its real scene: she sleeps, her sleep rises while the player stays and is stored as a whole
// number on the way back to the room; the dragon is there only when placed.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/ui_text.h"
#include "game/care/interface_habitacion.h"
#include "tests/game/care/care_world.h"

namespace game::test {
namespace {

struct SleepCase {
  int stored;        // -1: absent
  double seconds;
  std::string shown;
};

TEST(Bedroom, SleepRisesFromTheStoredValueOrFiftyAndStopsAtAHundred) {
  const SleepCase cases[] = {{40, 25.0, "60"}, {-1, 0.5, "50"}, {-1, 63.0, "100"}, {-1, 90.0, "100"}, {99, 2.0, "100"}};
  for (const SleepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " after " + std::to_string(c.seconds) + " s");
    CareWorld world;
    if (c.stored >= 0) world.store().setInt("Suenio", c.stored);
    world.load("habitacion");
    world.run(c.seconds + 1.0 / 60.0);
    EXPECT_EQ(world.get<qv::UiText>("dormir").text, c.shown);
    EXPECT_LE(world.get<InterfaceHabitacion>("InterfaceHabitacion").duerme, 100.0f);
  }
}

TEST(Bedroom, SheSleepsAndLeavingStoresTheWholeNumberAndReturnsToTheRoom) {
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "button");
    CareWorld world;
    world.store().setInt("Suenio", 40);
    world.load("habitacion");
    world.step();
    EXPECT_TRUE(world.obj("Chica").activeSelf());
    EXPECT_EQ(world.get<qv::Animator>("Chica").currentState(0), "Duerme");
    world.run(10.0);  // 40 + 8 and a little
    if (byBackKey) {
      world.pressBack();
    } else {
      world.obj("InterfaceHabitacion").send(InterfaceHabitacion::Msg::BotonSalir);
      EXPECT_TRUE(world.obj("PanelOscuro").activeSelf());
    }
    EXPECT_EQ(world.store().getInt("Suenio"), 48) << "truncated, not rounded";
    world.run(0.2);
    EXPECT_EQ(world.scene(), "ActionCheck");
  }
}

TEST(Bedroom, TheDragonIsThereOnlyWhenPlaced) {
  for (int key : {-1, 0, 1, 3}) {
    SCOPED_TRACE("dragon " + std::to_string(key));
    CareWorld world;
    if (key >= 0) world.store().setInt("dragon", key);
    world.load("habitacion");
    world.step();
    EXPECT_EQ(world.obj("dragon").activeInHierarchy(), key == 3);
  }
}

}  // namespace
}  // namespace game::test
