// The scene list. Scenes that return "by index" rely on "intro" at 0 and "ActionCheck" at 1.
#include "game/scenes/scene_list.h"

#include <string>

#include "engine/core/engine.h"
#include "game/scenes/placeholder_scene.h"

namespace game {

namespace {

qv::SceneBuilder placeholder(std::string backTo) {
  return [backTo](qv::Scene& s) { s.create("Placeholder").add<PlaceholderScene>(backTo); };
}

}  // namespace

void registerScenes(qv::Engine& engine) {
  engine.registerScene("intro", placeholder(""));
  engine.registerScene("ActionCheck", placeholder("intro"));
  for (const char* name : {"cocina", "habitacion", "realidad", "juegoparejas", "Jumpgame", "Locomotion", "musical",
                           "conectatres"})
    engine.registerScene(name, placeholder("ActionCheck"));
  engine.registerScene("chatmain", placeholder("intro"));
}

}  // namespace game
