// A forced picture shape letterboxes (bars above and below) or pillarboxes (bars at the sides), never
// stretches, and follows the screen when it changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "game/match3/letterbox.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

struct BoxCase {
  const char* name;
  glm::ivec2 screen;
  float horizontal, vertical;
  qv::ViewportRect rect;
};

class Letterbox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Letterbox, TheLargestCentredRectangleOfTheShape) {
  const BoxCase& c = GetParam();
  qv::ViewportRect r = ForceAspectRatio::letterbox(c.screen, c.horizontal, c.vertical);
  EXPECT_NEAR(r.x, c.rect.x, 1e-4f);
  EXPECT_NEAR(r.y, c.rect.y, 1e-4f);
  EXPECT_NEAR(r.width, c.rect.width, 1e-4f);
  EXPECT_NEAR(r.height, c.rect.height, 1e-4f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, Letterbox,
    ::testing::Values(BoxCase{"same_shape", {1920, 1080}, 16, 9, {0, 0, 1, 1}},
                      // 800x480 is 5:3, taller than 16:9: 800 wide, 450 high, 15 pixels of bar above and below.
                      BoxCase{"taller_screen", {800, 480}, 16, 9, {0, 15.0f / 480, 1, 450.0f / 480}},
                      // 2560x1080 is wider: 1920 wide in the middle, 320 pixels of bar at each side.
                      BoxCase{"wider_screen", {2560, 1080}, 16, 9, {320.0f / 2560, 0, 1920.0f / 2560, 1}},
                      BoxCase{"portrait_shape", {1280, 720}, 9, 16, {(1 - 405.0f / 1280) / 2, 0, 405.0f / 1280, 1}},
                      BoxCase{"zero_is_no_shape", {800, 480}, 0, 9, {0, 0, 1, 1}},
                      BoxCase{"negative_is_no_shape", {800, 480}, 16, -9, {0, 0, 1, 1}},
                      BoxCase{"nan_is_no_shape", {800, 480}, kNaN, 9, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForceAspectRatio, TheCameraKeepsItsShapeAsTheScreenChanges) {
  qv::test::TestWorld w;
  qv::Camera* camera = nullptr;
  w.load("letterbox", [&](qv::Scene& s) {
    qv::GameObject& o = s.create("Main Camera");
    camera = &o.add<qv::Camera>();
    o.add<ForceAspectRatio>();
  });
  for (glm::ivec2 screen : {glm::ivec2(800, 480), glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1000)}) {
    w.platform.setScreen(screen, 96);
    w.step(2);
    qv::PixelRect px = camera->pixelRect();
    EXPECT_NEAR(static_cast<float>(px.width) / static_cast<float>(px.height), 16.0f / 9.0f, 0.01f) << screen.x << "x" << screen.y;
    EXPECT_TRUE(px.width == screen.x || px.height == screen.y) << "as large as the screen allows";
    EXPECT_NEAR(px.x * 2 + px.width, screen.x, 1.5f) << "centred";
    EXPECT_NEAR(px.y * 2 + px.height, screen.y, 1.5f);
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
  }
}

}  // namespace
}  // namespace game
