#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "game/jump/game_control.h"
#include "game/jump/jump_state.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

TEST(JumpDebug, Trace) {
  GameWorld world;
  world.load("Jumpgame");
  world.step();
  world.obj("GameControl").send(GameControl::Msg::BotonPlay);
  for (int i = 0; i < 60 * 30; ++i) {
    world.step();
    auto& j = world.obj("Jugador");
    auto* rb = j.get<qv::Rigidbody>();
    if (rb->velocity().y > -14 && rb->velocity().y < -12 || i % 60 == 0)
      std::printf("%d y=%.3f vy=%.3f rig=%.3f st=%d\n", i, j.transform().position().y, rb->velocity().y,
                  world.obj("GameControl").transform().position().y,
                  static_cast<int>(world.w.engine.service<JumpShared>().gameState));
  }
}

}  // namespace
}  // namespace game::test
