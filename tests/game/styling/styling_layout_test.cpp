// Where the style buttons and panels sit, at several shapes of screen: on screen, clear of every other room
// button and of the status buttons' value labels, clear of the open games panel and of the heroine's face;
// the open panels clear of the style column, of her face and of every button but the ones at the right edge.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui_geometry.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

const char* const kColumn[] = {"PulsaBotonPelo", "PulsaBotonPeloCorto", "PulsaBotonOjos", "PulsaBotonPaisaje"};
const char* const kPanels[] = {"PanelColores", "panelPelos"};
// Every other button of the room, and the panels and labels beside them.
const char* const kOthers[] = {"Salir",           "PulsaJuegos",     "PulsaBotonTienda", "BtnEstado",
                               "BtnComida",       "BtnSuenyo",       "AroSuenyo",        "NombrePanel",
                               "PuntosPanel",     "PulsaBotonPoses", "PulsaBotonAnima",  "PulsaBotonGestos",
                               "PulsaBotonHabla"};
// What an open style panel may cover: the heroine's pose buttons and the games and shop buttons at the right
// edge (never a need: tests/game/room/room_layout_test.cpp holds the panels clear of every status button).
const char* const kUnderPanels[] = {"PulsaBotonPoses", "PulsaBotonAnima", "PulsaJuegos", "PulsaBotonTienda"};

class StylingLayoutTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    screen = GetParam();
    world.w.platform.setScreen(screen, 160.0f);
    world.enterRoom();
  }
  qv::UiArea rect(qv::GameObject& o) {
    auto r = world.ui->screenRect(o);
    EXPECT_TRUE(r) << o.name();
    return r.value_or(qv::UiArea{});
  }
  qv::UiArea rect(const std::string& name) { return rect(world.obj(name)); }
  static float overlap(const qv::UiArea& a, const qv::UiArea& b) {
    qv::UiArea both = a.intersect(b);
    return both.width * both.height;
  }
  void expectOnScreen(const qv::UiArea& a, const std::string& what) {
    EXPECT_GE(a.x, 0.0f) << what;
    EXPECT_GE(a.y, 0.0f) << what;
    EXPECT_LE(a.xMax(), static_cast<float>(screen.x)) << what;
    EXPECT_LE(a.yMax(), static_cast<float>(screen.y)) << what;
  }
  // The value labels of the three status buttons (each named "Info", under its button). A new value pops a
  // label up to 1.3 times its width, about its centre, for about a second.
  void showValues(int value) {
    for (const char* b : {"BtnEstado", "BtnComida", "BtnSuenyo"}) world.obj(b).send("SetInfo", value);
  }
  std::vector<qv::UiArea> valueLabels() {
    std::vector<qv::UiArea> out;
    for (const char* b : {"BtnEstado", "BtnComida", "BtnSuenyo"})
      for (qv::Transform* c : world.obj(b).transform().children())
        if (c->gameObject().name() == "Info") out.push_back(rect(c->gameObject()));
    EXPECT_EQ(out.size(), 3u);
    return out;
  }
  // The heroine's face on the screen: from cheek to cheek, chin to brows.
  qv::UiArea face() {
    glm::vec2 a = world.screenOf({-0.22f, 1.08f, 0.25f}), b = world.screenOf({0.22f, 1.5f, 0.25f});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
  }

  glm::ivec2 screen{0};
  SpineWorld world;
};

TEST_P(StylingLayoutTest, TheColumnIsClearOfEverythingElse) {
  showValues(100);
  std::vector<qv::UiArea> labels = valueLabels();
  qv::UiArea her = face();
  for (const char* mine : kColumn) {
    qv::UiArea a = rect(mine);
    expectOnScreen(a, mine);
    for (const char* other : kOthers) EXPECT_EQ(overlap(a, rect(other)), 0.0f) << mine << " on " << other;
    for (const char* next : kColumn)
      if (next != mine) {
        EXPECT_EQ(overlap(a, rect(next)), 0.0f) << mine << " on " << next;
      }
    for (const qv::UiArea& l : labels) EXPECT_EQ(overlap(a, l), 0.0f) << mine << " on a status value";
    EXPECT_EQ(overlap(a, her), 0.0f) << mine << " on her face";
  }
}

TEST_P(StylingLayoutTest, TheColumnIsClearOfTheOpenGamesPanel) {
  world.click("PulsaJuegos");
  world.run(1.0);  // the panel's opening animation is over
  for (const char* mine : kColumn) EXPECT_EQ(overlap(rect(mine), rect("JuegosVis")), 0.0f) << mine;
}

TEST_P(StylingLayoutTest, AnOpenPanelCoversOnlyThePoseAndGameButtons) {
  world.run(2.0);  // the value labels are back at their own size
  for (const char* panel : kPanels) {
    world.obj(panel).setActive(true);
    world.step();
    qv::UiArea p = rect(panel);
    expectOnScreen(p, panel);
    for (const char* other : kOthers) {
      bool mayCover = std::find(std::begin(kUnderPanels), std::end(kUnderPanels), std::string(other)) !=
                      std::end(kUnderPanels);
      if (!mayCover) {
        EXPECT_EQ(overlap(p, rect(other)), 0.0f) << panel << " on " << other;
      }
    }
    for (const char* mine : kColumn) EXPECT_EQ(overlap(p, rect(mine)), 0.0f) << panel << " on " << mine;
    for (const qv::UiArea& l : valueLabels()) EXPECT_EQ(overlap(p, l), 0.0f) << panel << " on a status value";
    EXPECT_EQ(overlap(p, face()), 0.0f) << panel << " on her face";
    world.obj(panel).setActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StylingLayoutTest,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{960, 640},
                                           glm::ivec2{800, 480}, glm::ivec2{1280, 800}, glm::ivec2{2160, 1080},
                                           glm::ivec2{2400, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace game::test
