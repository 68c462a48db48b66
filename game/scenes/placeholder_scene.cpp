// The stand-in for scenes not built yet: the scene's name on a card, and the way back.
#include "game/scenes/placeholder_scene.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace game {

void PlaceholderScene::start() { log("scene " + scene().name() + " is not built yet: the back key leaves it"); }

void PlaceholderScene::update() {
  if (!handlesBack_ || !engine().input().backPressed()) return;
  if (backTo_.empty())
    engine().quit();
  else
    engine().loadScene(backTo_);
}

void PlaceholderScene::card(qv::Scene& s, const std::string& hint) {
  qv::GameObject& canvas = s.create("Canvas");
  auto& c = canvas.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  qv::GameObject& bg = s.create("Fondo", &canvas);
  bg.add<qv::UiRect>().stretch();
  bg.add<qv::UiImage>("", glm::vec4(0.93f, 0.90f, 0.98f, 1.0f)).raycastTarget = false;
  auto text = [&s, &canvas](const std::string& name, const std::string& words, float y, int size, glm::vec4 colour) {
    qv::GameObject& o = s.create(name, &canvas);
    o.add<qv::UiRect>().place({0.5f, 0.5f}, {0.0f, y}, {700.0f, 60.0f});
    auto& t = o.add<qv::UiText>(words, size);
    t.colour = colour;
    t.bold = true;
    t.alignment = qv::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
  };
  text("Escena", s.name(), 30.0f, 44, glm::vec4(0.64f, 0.44f, 0.86f, 1.0f));
  text("Aviso", hint, -30.0f, 20, glm::vec4(0.33f, 0.17f, 0.30f, 1.0f));
}

qv::SceneBuilder PlaceholderScene::builder(std::string backTo) {
  return [backTo](qv::Scene& s) {
    card(s, "Coming soon. Press back to return.");
    s.create("Placeholder").add<PlaceholderScene>(backTo);
  };
}

}  // namespace game
