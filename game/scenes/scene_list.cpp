// The scene list. Scenes that return "by index" rely on "intro" at 0 and "ActionCheck" at 1.
#include "game/scenes/scene_list.h"

#include "engine/core/engine.h"
#include "game/scenes/conectatres_scene.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/placeholder_scene.h"
#include "game/scenes/room_scene.h"
#include "game/state/class_wide.h"
#ifdef QV_HAVE_CHAT_SCENE
#include "game/scenes/chatmain_scene.h"
#endif

namespace game {

void registerScenes(qv::Engine& engine) {
  ClassWide::of(engine);  // before the first frame: no system is running its hooks yet
  engine.registerScene("intro", buildIntro);
  engine.registerScene("ActionCheck", buildActionCheck);
  for (const char* name : {"cocina", "habitacion", "realidad", "juegoparejas", "Jumpgame", "Locomotion", "musical"})
    engine.registerScene(name, PlaceholderScene::builder("ActionCheck"));
  engine.registerScene("conectatres", buildConectatres);
#ifdef QV_HAVE_CHAT_SCENE
  engine.registerScene("chatmain", buildChatmain);
#else
  engine.registerScene("chatmain", PlaceholderScene::builder("intro"));
#endif
}

}  // namespace game
