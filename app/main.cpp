// quorvain: the game.
#include "engine/runtime/launcher.h"
#include "game/assets/app_icon.h"
#include "game/install.h"
#include "game/scenes/scene_names.h"

// Fills a launch configuration with the window icon, the first scene and a hook that installs the
// game into the engine, then returns the launcher's result as exit status.
int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain";
  config.description = "Quorvain: look after Nirelle, her room and her little creature";
  config.firstScene = std::string(game::scenes::kIntro);
  config.icon = game::appIcon;
  config.prepare = [](qv::Engine& engine, const qv::LaunchOptions&) { game::install(engine); };
  return qv::launch(argc, argv, config);
}
