// The title at every window shape from 4:3 to 21:9: Nirelle stands on screen beside the card, clear of every
// button, the card and the scattered decorations; every control of the title is on screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"
#include "game/assets/heroine_model.h"
#include "tests/game/state/spine_world.h"
#include "tests/support/screen_box.h"

namespace game::test {
namespace {

// The box round what the camera shows of an object and its children, in screen pixels.
qv::UiArea onScreen(qv::Engine& e, qv::GameObject& o) { return qv::test::screenBox(e, o); }

class TitleLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(TitleLayoutTest, NirelleStandsOnScreenClearOfTheControlsAndDecorations) {
  const glm::ivec2 screen = GetParam();
  SpineWorld world;
  world.w.platform.setScreen(screen, 160.0f);
  world.load("intro");
  world.step(2);
  qv::UiArea her = onScreen(world.w.engine, world.obj(std::string(HeroineNames::kRoot)));
  EXPECT_GE(her.x, 0.0f);
  EXPECT_LE(her.xMax(), static_cast<float>(screen.x));
  EXPECT_GT(her.height, 0.4f * static_cast<float>(screen.y)) << "she reads at a glance";
  EXPECT_LT(her.y + her.height * 0.5f, static_cast<float>(screen.y)) << "at least half of her is in view";

  std::vector<std::string> others = {"Tarjeta", "Titulo"};
  for (const auto& o : world.w.engine.scene()->objects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->get<qv::UiButton>() || o->name().rfind("Adorno", 0) == 0) others.push_back(o->name());
  }
  for (const std::string& name : others) {
    auto r = world.ui->screenRect(world.obj(name));
    ASSERT_TRUE(r) << name;
    if (name.rfind("Adorno", 0) != 0) {  // a decoration may pass the edge; a control may not
      EXPECT_GE(r->x, 0.0f) << name;
      EXPECT_LE(r->xMax(), static_cast<float>(screen.x) + 0.5f) << name;
    }
    if (name == "Titulo") continue;  // the title's box is wider than its word; her head may pass beside it
    qv::UiArea both = her.intersect(*r);
    EXPECT_EQ(both.width * both.height, 0.0f) << "Nirelle on " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleLayoutTest,
                         ::testing::Values(glm::ivec2{640, 480}, glm::ivec2{1024, 768}, glm::ivec2{800, 480},
                                           glm::ivec2{1280, 720}, glm::ivec2{1280, 800}, glm::ivec2{1920, 1080},
                                           glm::ivec2{2520, 1080}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace game::test
