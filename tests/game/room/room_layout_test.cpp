// The room at every window shape from 4:3 to 21:9: the status buttons' values and level bars stay on screen,
// clear of the other room buttons and of the room's decorations as the camera shows them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/assets/room_objects.h"
#include "game/ui/controlboton.h"
#include "game/room/interface.h"
#include "game/ui/ui_builders.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

void renderers(qv::GameObject& o, std::vector<qv::MeshRenderer*>& out) {
  if (!o.activeInHierarchy()) return;
  for (qv::MeshRenderer* r : o.getAll<qv::MeshRenderer>()) out.push_back(r);
  for (qv::Transform* c : o.transform().children()) renderers(c->gameObject(), out);
}

// The box round everything a decoration draws, as the main camera puts it on the screen.
qv::UiArea onScreen(qv::Engine& e, qv::GameObject& o) {
  const qv::Camera* cam = qv::Camera::main(e);
  glm::vec2 lo(1e9f), hi(-1e9f);
  std::vector<qv::MeshRenderer*> parts;
  renderers(o, parts);
  for (qv::MeshRenderer* r : parts) {
    qv::Bounds b = r->localBounds();
    glm::mat4 m = r->transform().localToWorld();
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      glm::vec3 p = cam->worldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  if (parts.empty()) return {};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float overlap(const qv::UiArea& a, const qv::UiArea& b) {
  qv::UiArea both = a.intersect(b);
  return both.width * both.height;
}

const char* const kStatus[] = {"BtnEstado", "BtnComida", "BtnSuenyo"};
const char* const kButtons[] = {"Salir", "PulsaJuegos", "PulsaBotonTienda", "NombrePanel", "PuntosPanel",
                                "PulsaBotonPoses", "PulsaBotonAnima", "PulsaBotonGestos", "PulsaBotonHabla",
                                "PulsaBotonPelo", "PulsaBotonPeloCorto", "PulsaBotonOjos", "PulsaBotonPaisaje"};

class RoomLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(RoomLayoutTest, StatusValuesAndLevelsAreOnScreenClearOfButtonsAndDecorations) {
  const glm::ivec2 screen = GetParam();
  SpineWorld world;
  world.w.platform.setScreen(screen, 160.0f);
  world.enterRoom();
  world.step(2);
  auto rect = [&](const std::string& name) {
    auto r = world.ui->screenRect(world.obj(name));
    EXPECT_TRUE(r) << name;
    return r.value_or(qv::UiArea{});
  };
  // The value and the level of each status button: what must be read.
  std::vector<std::pair<std::string, qv::UiArea>> mine;
  for (const char* status : kStatus) {
    std::string suffix = std::string(status).substr(3);
    qv::GameObject* value = ui::findBelow(world.obj(status), "Info");
    ASSERT_TRUE(value) << status;
    mine.emplace_back(std::string(status) + " value", world.ui->screenRect(*value).value_or(qv::UiArea{}));
    mine.emplace_back("Barra" + suffix, rect("Barra" + suffix));
  }
  for (const auto& [name, a] : mine) {
    EXPECT_GT(a.width * a.height, 0.0f) << name;
    EXPECT_GE(a.x, 0.0f) << name;
    EXPECT_GE(a.y, 0.0f) << name;
    EXPECT_LE(a.xMax(), static_cast<float>(screen.x)) << name;
    EXPECT_LE(a.yMax(), static_cast<float>(screen.y)) << name;
    for (const char* button : kButtons) EXPECT_EQ(overlap(a, rect(button)), 0.0f) << name << " on " << button;
    for (const char* status : kStatus) {
      if (name.rfind(status, 0) != 0) EXPECT_EQ(overlap(a, rect(status)), 0.0f) << name << " on " << status;
    }
    for (std::string_view deco : RoomObjectNames::kObjects) {
      qv::GameObject& d = world.obj(std::string(deco));
      if (!d.activeInHierarchy()) continue;
      EXPECT_EQ(overlap(a, onScreen(world.w.engine, d)), 0.0f) << name << " on the decoration " << deco;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RoomLayoutTest,
                         ::testing::Values(glm::ivec2{640, 480}, glm::ivec2{1024, 768}, glm::ivec2{800, 480},
                                           glm::ivec2{1280, 720}, glm::ivec2{1280, 800}, glm::ivec2{1920, 1080},
                                           glm::ivec2{2520, 1080}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace game::test
