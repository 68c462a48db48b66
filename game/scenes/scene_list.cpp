// The scene list. Adding a scene is one row here (its builder in its own file).
#include "game/scenes/scene_list.h"

#include "game/scenes/chatmain_scene.h"
#include "game/scenes/cocina_scene.h"
#include "game/scenes/conectatres_scene.h"
#include "game/scenes/habitacion_scene.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/juegoparejas_scene.h"
#include "game/scenes/jumpgame_scene.h"
#include "game/scenes/locomotion_scene.h"
#include "game/scenes/musical_scene.h"
#include "game/scenes/realidad_scene.h"
#include "game/scenes/room_scene.h"
#include "game/scenes/scene_names.h"
#include "game/ui/ui_builders.h"

namespace game {
const std::vector<SceneRow>& sceneTable() {
  using namespace scenes;
  static const std::vector<SceneRow> table = {
      {kIntro, buildIntro},
      {kActionCheck, buildActionCheck},
      {kCocina, buildCocina},
      {kHabitacion, buildHabitacion},
      {kRealidad, buildRealidad},
      {kJuegoparejas, buildJuegoparejas},
      {kJumpgame, buildJumpgame},
      {kLocomotion, buildLocomotion},
      {kMusical, buildMusical},
      {kConectatres, buildConectatres},
      {kChatmain, buildChatmain},
  };
  return table;
}

void registerScenes(qv::Engine& engine) {
  // Every scene's texts are made legible on what they sit on once it is built, whichever builder made them.
  for (const SceneRow& row : sceneTable())
    engine.registerScene(std::string(row.name), [build = row.builder](qv::Scene& s) {
      build(s);
      ui::readableCaptions(s);
    });
}

}  // namespace game
