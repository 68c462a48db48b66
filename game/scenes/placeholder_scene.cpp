// The stand-in for scenes not built yet: the scene's name on a card, and the way back.
#include "game/scenes/placeholder_scene.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {

void PlaceholderScene::start() { log("scene " + scene().name() + " is not built yet: the back key leaves it"); }

// Polled every frame; with handlesBack_ false the method returns before it reads the input at all.
void PlaceholderScene::update() {
  if (!handlesBack_ || !engine().input().backPressed()) return;
  if (backTo_.empty())
    engine().quit();
  else
    engine().loadScene(backTo_);
}

// Static because the builder's lambda calls it before the behaviour is added, so the scene has to
// come in as a parameter.
void PlaceholderScene::card(qv::Scene& s, const std::string& hint) {
  qv::GameObject& canvas = ui::canvas(s, "Canvas").gameObject();
  ui::fill(s, "Fondo", canvas, glm::vec4(0.93f, 0.90f, 0.98f, 1.0f)).get<qv::UiImage>()->raycastTarget = false;
  // Offsets of +30 and -30 with boxes 60 high put the name and the hint edge to edge without
  // overlapping.
  ui::label(s, "Escena", canvas, {0.5f, 0.5f}, {0.0f, 30.0f}, {700.0f, 60.0f}, s.name(), 44,
            glm::vec4(0.64f, 0.44f, 0.86f, 1.0f));
  ui::label(s, "Aviso", canvas, {0.5f, 0.5f}, {0.0f, -30.0f}, {700.0f, 60.0f}, hint, 20, theme::kPlum);
}

qv::SceneBuilder PlaceholderScene::builder(std::string backTo) {
  // Captured by value: the returned lambda outlives this call, so a reference to the parameter
  // would dangle.
  return [backTo](qv::Scene& s) {
    card(s, "Coming soon. Press back to return.");
    // handlesBack keeps its default of true, so scenes built here answer the back key themselves.
    s.create("Placeholder").add<PlaceholderScene>(backTo);
  };
}

}  // namespace game
