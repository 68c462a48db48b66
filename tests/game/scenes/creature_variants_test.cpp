// The creature's scene variants stand in the kitchen, the bedroom and the camera view as the scenes are built:
// each carries the controller under its variant's name, stands in the camera's sight, and the bedroom's sleeps
// with its eyes shut while the others keep them open.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "game/creature/bixoprincipal.h"
#include "game/scenes/scene_names.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

struct Variant {
  std::string_view scene, creature;
  bool asleep;
};

TEST(CreatureVariants, EachSceneShowsItsOwnCreatureInSightTheBedroomsAsleep) {
  const Variant variants[] = {{scenes::kCocina, bixoprincipal::Obj::Kitchen, false},
                              {scenes::kHabitacion, bixoprincipal::Obj::Bedroom, true},
                              {scenes::kRealidad, bixoprincipal::Obj::Camera, false}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(std::string(v.scene));
    GameWorld world;
    const glm::vec2 screen{1280.0f, 720.0f};
    world.w.platform.setScreen(glm::ivec2(screen), 160.0f);
    world.load(v.scene);
    world.run(1.0);
    qv::GameObject& c = world.obj(v.creature);
    ASSERT_TRUE(c.activeInHierarchy());
    auto* ctl = c.get<bixoprincipal>();
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->Durmiendo, v.asleep);
    // Its middle is on the screen, in front of the camera.
    const qv::Camera* cam = qv::Camera::main(world.w.engine);
    glm::vec3 p = cam->worldToScreenPoint(c.transform().position() + glm::vec3(0.0f, 0.15f, 0.0f));
    EXPECT_GT(p.z, 0.0f);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, screen.x);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, screen.y);
    for (const char* lid : {"Cuerpo/Modelo/ParpadoDer", "Cuerpo/Modelo/ParpadoIzq"}) {
      qv::Transform* t = c.transform().find(lid);
      ASSERT_NE(t, nullptr) << lid;
      EXPECT_EQ(t->gameObject().activeSelf(), v.asleep) << lid;
    }
  }
}

}  // namespace
}  // namespace game::test
