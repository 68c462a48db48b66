// The stand-in for scenes not built yet.
#include "game/scenes/placeholder_scene.h"

#include "engine/core/engine.h"

namespace game {

void PlaceholderScene::start() { log("scene " + scene().name() + " is not built yet: the back key leaves it"); }

void PlaceholderScene::update() {
  if (!engine().input().backPressed()) return;
  if (backTo_.empty())
    engine().quit();
  else
    engine().loadScene(backTo_);
}

}  // namespace game
