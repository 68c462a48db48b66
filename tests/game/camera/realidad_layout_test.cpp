// The camera view at every window shape from 4:3 to 21:9, with and without a banner lifting the buttons: the
// creature stands whole on the screen, clear of every button, and the picture plane fills the view (after a
// resize too).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/creature/bixoprincipal.h"
#include "game/scenes/realidad_scene.h"
#include "tests/game/camera/camera_world.h"
#include "tests/support/screen_box.h"

namespace game::test {
namespace {

class RealidadLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(RealidadLayoutTest, TheCreatureStandsWholeOnScreenClearOfTheButtons) {
  const glm::ivec2 screen = GetParam();
  for (float banner : {0.0f, std::min(screen.y / 8.0f, 90.0f)}) {
    SCOPED_TRACE("banner " + std::to_string(static_cast<int>(banner)));
    CameraWorld world({.screen = screen});
    world.load();
    world.ui->setInsets({banner, 0});
    world.step(2);
    qv::UiArea c = qv::test::verticesOnScreen(world.engine, world.obj(std::string(bixoprincipal::Obj::Camera)));
    ASSERT_GT(c.width * c.height, 0.0f);
    EXPECT_GE(c.x, 0.0f) << "cut off at the left";
    EXPECT_LE(c.xMax(), static_cast<float>(screen.x)) << "cut off at the right";
    EXPECT_GE(c.y, 0.0f) << "cut off at the bottom";
    EXPECT_LE(c.yMax(), static_cast<float>(screen.y)) << "cut off at the top";
    // The buttons, and the notice that says what went wrong with the camera (hidden while one works).
    for (const char* button : {"BotonSalir", "BtnCamara", "BtnRota", "BtnCaptura", "BtnCompartir", "AvisoCamara"}) {
      qv::UiArea b = world.ui->screenRect(world.obj(button)).value_or(qv::UiArea{});
      ASSERT_GT(b.width, 0.0f) << button;
      qv::UiArea both = c.intersect(b);
      EXPECT_EQ(both.width * both.height, 0.0f) << "the creature under " << button << " " << c.x << ".." << c.xMax() << "," << c.y << ".." << c.yMax() << " vs " << b.x << ".." << b.xMax() << "," << b.y << ".." << b.yMax();
    }
    // The picture fills the view, and again once the window takes the other extreme shape.
    for (glm::ivec2 now : {screen, screen.x * 3 > screen.y * 4 + 1 ? glm::ivec2{640, 480} : glm::ivec2{2560, 1080}}) {
      if (now != screen) {
        world.platform.setScreen(now, 160.0f);
        world.step(2);
      }
      qv::UiArea plane = qv::test::screenBox(world.engine, world.obj("PlanoFondo"));
      EXPECT_LE(plane.x, 0.0f) << now.x << "x" << now.y;
      EXPECT_LE(plane.y, 0.0f) << now.x << "x" << now.y;
      EXPECT_GE(plane.xMax(), static_cast<float>(now.x)) << now.x << "x" << now.y;
      EXPECT_GE(plane.yMax(), static_cast<float>(now.y)) << now.x << "x" << now.y;
    }
  }
}

// The second camera's picture is mirrored (the plane turned over in x); a resize refits it and keeps it so.
TEST(RealidadLayout, AMirroredPictureStaysMirroredWhenTheWindowChangesShape) {
  CameraWorld world({.screen = {640, 480}});
  world.load();
  world.step();
  world.click(std::string(kBtnCamara));
  world.step();
  qv::Transform& plane = world.obj("PlanoFondo").transform();
  ASSERT_LT(plane.localScale().x, 0.0f);
  const float height = plane.localScale().y;
  world.platform.setScreen({2560, 1080}, 160.0f);
  world.step(2);
  EXPECT_NEAR(plane.localScale().x, -height * 2560.0f / 1080.0f, 1e-3f) << "as wide as 21:9, still mirrored";
  world.click(std::string(kBtnCamara));
  world.step();
  EXPECT_NEAR(plane.localScale().x, height * 2560.0f / 1080.0f, 1e-3f) << "the first camera: not mirrored, as wide";
}

INSTANTIATE_TEST_SUITE_P(Screens, RealidadLayoutTest,
                         ::testing::Values(glm::ivec2{640, 480}, glm::ivec2{1024, 768}, glm::ivec2{800, 480},
                                           glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace game::test
