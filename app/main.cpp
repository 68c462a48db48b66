// quorvain: the game.
#include "engine/runtime/launcher.h"
#include "game/scenes/scene_list.h"

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain";
  config.description = "Quorvain: look after Nirelle, her room and her little creature";
  config.firstScene = "intro";
  config.registerScenes = game::registerScenes;
  return qv::launch(argc, argv, config);
}
