// The room at every window shape from 4:3 to 21:9: the status buttons' values and level bars (the heroine's and
// the creature's bath) stay on screen, clear of the other room buttons; no caption of the room's buttons sits on
// one of the room's decorations as the camera shows them; the creature stands whole above the advert banner,
// clear of the buttons and of the dragon at either of its spots.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_system.h"
#include "game/assets/room_objects.h"
#include "game/ui/controlboton.h"
#include "game/room/interface.h"
#include "game/ui/ui_builders.h"
#include "game/scenes/room_scene.h"
#include "tests/game/state/spine_world.h"
#include "tests/support/screen_box.h"

namespace game::test {
namespace {

// The box round everything a decoration draws, as the main camera puts it on the screen.
qv::UiArea onScreen(qv::Engine& e, qv::GameObject& o) { return qv::test::screenBox(e, o); }

// Everything the room shows standing about: its five objects, the shelves and the chest.
std::vector<std::string> decorations() {
  std::vector<std::string> out(RoomObjectNames::kObjects.begin(), RoomObjectNames::kObjects.end());
  out.insert(out.end(), RoomObjectNames::kShelves.begin(), RoomObjectNames::kShelves.end());
  out.push_back("Baul");
  return out;
}

void texts(qv::GameObject& o, std::vector<qv::GameObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* t = o.get<qv::UiText>(); t && !t->text.empty()) out.push_back(&o);
  for (qv::Transform* c : o.transform().children()) texts(c->gameObject(), out);
}

float overlap(const qv::UiArea& a, const qv::UiArea& b) {
  qv::UiArea both = a.intersect(b);
  return both.width * both.height;
}

const char* const kStatus[] = {"BtnEstado", "BtnComida", "BtnSuenyo", "BtnBanyo"};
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
  }
  // No caption, value or level of the room's buttons on a decoration.
  std::vector<qv::GameObject*> captions;
  texts(world.obj(std::string(kCanvasBotones)), captions);
  EXPECT_GT(captions.size(), 20u);
  for (qv::GameObject* t : captions) mine.emplace_back(t->name() + " \"" + t->get<qv::UiText>()->text + "\"", rect(t->name()));
  for (const std::string& deco : decorations()) {
    qv::GameObject& d = world.obj(deco);
    if (!d.activeInHierarchy()) continue;
    qv::UiArea box = onScreen(world.w.engine, d);
    for (const auto& [name, a] : mine) EXPECT_EQ(overlap(a, box), 0.0f) << name << " on the decoration " << deco;
  }
}

TEST_P(RoomLayoutTest, TheCreatureStandsWholeAboveTheBannerClearOfTheButtonsAndTheDragon) {
  const glm::ivec2 screen = GetParam();
  SpineWorld world;
  world.w.platform.setScreen(screen, 160.0f);
  world.w.store->setInt("dragon", 3);  // placed
  world.enterRoom();
  world.step(2);
  qv::GameObject& creature = world.obj("criatura");
  qv::UiArea c = qv::test::verticesOnScreen(world.w.engine, creature);
  // An anchored advert banner is an eighth of the screen's height, at most 90 dp (at 160 dpi, pixels).
  const float banner = std::min(screen.y / 8.0f, 90.0f);
  EXPECT_GE(c.y, banner) << "its feet are under the banner";
  EXPECT_GE(c.x, 0.0f);
  EXPECT_LE(c.xMax(), static_cast<float>(screen.x));
  EXPECT_LE(c.yMax(), static_cast<float>(screen.y));
  for (const char* button : kButtons)
    EXPECT_EQ(overlap(c, world.ui->screenRect(world.obj(button)).value_or(qv::UiArea{})), 0.0f) << "under " << button;
  for (const char* status : kStatus) {
    std::string suffix = std::string(status).substr(3);
    for (const std::string& part : {std::string(status), "Aro" + suffix, "Barra" + suffix})
      EXPECT_EQ(overlap(c, world.ui->screenRect(world.obj(part)).value_or(qv::UiArea{})), 0.0f) << "under " << part;
  }
  // The dragon where it waits and at the spot it wanders to.
  qv::GameObject& dragon = world.obj("dragon");
  ASSERT_TRUE(dragon.activeInHierarchy());
  EXPECT_EQ(overlap(c, onScreen(world.w.engine, dragon)), 0.0f) << "the dragon at its first spot";
  dragon.transform().setPosition(world.obj("PosDragon2").transform().position());
  EXPECT_EQ(overlap(c, onScreen(world.w.engine, dragon)), 0.0f) << "the dragon at its second spot";
}

bool isBelow(const qv::GameObject* o, const qv::GameObject& root) {
  for (const qv::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

// A panel the player opens is whole on the screen and covers what lies under it: nothing of the room drawn after
// the panel's own card (buttons, values, levels added to the same canvas later) shows through it.
TEST_P(RoomLayoutTest, AnOpenPanelIsWholeOnScreenAndDrawnOverEverythingItCovers) {
  const glm::ivec2 screen = GetParam();
  struct Case {
    const char* press;  // the room button that opens it
    const char* panel;
  } cases[] = {{"PulsaJuegos", "JuegosVis"},
               {"PulsaBotonTienda", "TiendaVis"},
               {"PulsaBotonPelo", "PanelColores"},
               {"PulsaBotonPeloCorto", "panelPelos"},
               {"BtnBanyo", "CuidadosVis"}};
  for (const Case& c : cases) {
    SpineWorld world;
    world.w.platform.setScreen(screen, 160.0f);
    world.enterRoom();
    world.step(2);
    qv::GameObject* panel = &world.obj(c.panel);
    ASSERT_TRUE(world.ui->click(c.press)) << c.press;
    world.run(1.0);
    ASSERT_TRUE(panel->activeInHierarchy()) << c.panel << " opened by " << c.press;
    qv::UiArea area = world.ui->screenRect(*panel).value_or(qv::UiArea{});
    ASSERT_GT(area.width * area.height, 0.0f) << c.panel;
    EXPECT_GE(area.x, 0.0f) << c.panel << " whole on the screen";
    EXPECT_GE(area.y, 0.0f) << c.panel << " whole on the screen";
    EXPECT_LE(area.xMax(), static_cast<float>(screen.x)) << c.panel << " whole on the screen";
    EXPECT_LE(area.yMax(), static_cast<float>(screen.y)) << c.panel << " whole on the screen";
    qv::UiDrawList list = world.ui->drawList();
    bool after = false;
    for (const qv::UiDrawBatch& batch : list.batches) {
      if (batch.world) continue;
      for (const qv::UiDrawItem& item : batch.items) {
        if (item.source == panel) {
          after = true;
          continue;
        }
        if (!after || item.colour.a <= 0.0f || isBelow(item.source, *panel)) continue;
        EXPECT_EQ(overlap(item.rect.intersect(item.clip), area), 0.0f)
            << (item.source ? item.source->name() : std::string("?")) << (item.text.empty() ? "" : " \"" + item.text + "\"")
            << " shows through " << c.panel;
      }
    }
    EXPECT_TRUE(after) << c.panel << " was drawn";
  }
}

// The needs stay in sight while a panel of the room is open: no panel the player opens beside the room (the hair
// colours, the hair styles, the games, the creature's care) lies over a status button, its value or its level,
// with and without the advert banner along the bottom. (The shop is a screen of its own over a veil.)
TEST_P(RoomLayoutTest, AnOpenPanelLeavesEveryNeedInSight) {
  const glm::ivec2 screen = GetParam();
  struct Case {
    const char* press;
    const char* panel;
  } cases[] = {{"PulsaBotonPelo", "PanelColores"},
               {"PulsaBotonPeloCorto", "panelPelos"},
               {"PulsaJuegos", "JuegosVis"},
               {"BtnBanyo", "CuidadosVis"}};
  for (float banner : {0.0f, std::min(screen.y / 8.0f, 90.0f)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.panel) + " (banner " + std::to_string(static_cast<int>(banner)) + ")");
      SpineWorld world;
      world.w.platform.setScreen(screen, 160.0f);
      world.enterRoom();
      world.ui->setInsets({banner, 0});
      world.step(2);
      ASSERT_TRUE(world.ui->click(c.press)) << c.press;
      world.run(1.0);
      qv::GameObject& panel = world.obj(c.panel);
      ASSERT_TRUE(panel.activeInHierarchy());
      qv::UiArea area = world.ui->screenRect(panel).value_or(qv::UiArea{});
      ASSERT_GT(area.width * area.height, 0.0f);
      // A need that changes now: its value pops up, wider than at rest, and a low one raises its warning ring.
      for (const char* status : kStatus) world.obj(status).send(controlboton::Msg::SetInfo, 10);
      world.step();
      for (const char* status : kStatus) {
        const std::string suffix = std::string(status).substr(3);
        qv::GameObject* value = ui::findBelow(world.obj(status), "Info");
        ASSERT_TRUE(value) << status;
        for (qv::GameObject* part : {&world.obj(status), value, &world.obj("Barra" + suffix), &world.obj("Aro" + suffix)}) {
          qv::UiArea a = world.ui->screenRect(*part).value_or(qv::UiArea{});
          EXPECT_EQ(overlap(a, area), 0.0f) << c.panel << " covers " << part->name() << " of " << status << " at " << a.x
                                            << "," << a.y << " " << a.width << "x" << a.height << "; the panel is at "
                                            << area.x << "," << area.y << " " << area.width << "x" << area.height;
        }
      }
    }
  }
}

// The dragon, once placed, stands clear of every room button and of every need's button and level (what the UI
// would hide it under), at the spot where it waits and at the one it wanders to, with and without the advert
// banner lifting the buttons.
TEST_P(RoomLayoutTest, ThePlacedDragonStandsClearOfTheButtonsAndTheNeeds) {
  const glm::ivec2 screen = GetParam();
  for (float banner : {0.0f, std::min(screen.y / 8.0f, 90.0f)}) {
    SCOPED_TRACE("banner " + std::to_string(static_cast<int>(banner)));
    SpineWorld world;
    world.w.platform.setScreen(screen, 160.0f);
    world.w.store->setInt("dragon", 3);
    world.enterRoom();
    world.ui->setInsets({banner, 0});
    world.step(2);
    std::vector<std::pair<std::string, qv::UiArea>> ui;
    for (const char* button : kButtons) ui.emplace_back(button, world.ui->screenRect(world.obj(button)).value_or(qv::UiArea{}));
    for (const char* status : kStatus) {
      const std::string suffix = std::string(status).substr(3);
      for (qv::GameObject* part : {&world.obj(status), &world.obj("Barra" + suffix)})
        ui.emplace_back(part->name(), world.ui->screenRect(*part).value_or(qv::UiArea{}));
    }
    qv::GameObject& dragon = world.obj("dragon");
    ASSERT_TRUE(dragon.activeInHierarchy());
    for (const char* spot : {"first", "second"}) {
      if (spot[0] == 's') dragon.transform().setPosition(world.obj("PosDragon2").transform().position());
      qv::UiArea d = qv::test::verticesOnScreen(world.w.engine, dragon);
      EXPECT_GE(d.x, 0.0f) << "the dragon at its " << spot << " spot";
      EXPECT_LE(d.xMax(), static_cast<float>(screen.x)) << "the dragon at its " << spot << " spot";
      for (const auto& [name, a] : ui) EXPECT_EQ(overlap(d, a), 0.0f) << "the dragon at its " << spot << " spot under " << name << " " << d.x << ".." << d.xMax() << "," << d.y << ".." << d.yMax() << " vs " << a.x << ".." << a.xMax() << "," << a.y << ".." << a.yMax();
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
