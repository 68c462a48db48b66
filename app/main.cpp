// quorvain: the game.
#include "engine/runtime/launcher.h"
#include "game/chat/local_chat_server.h"
#include "game/scenes/scene_list.h"

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain";
  config.description = "Quorvain: look after Nirelle, her room and her little creature";
  config.firstScene = "intro";
  config.registerScenes = game::registerScenes;
  // With the default local server address and nothing answering there, the chat's server runs in-process.
  // Headless runs (tests, automation) leave the shared port alone: they name a --server of their own.
  config.prepare = [](qv::Engine& engine, const qv::LaunchOptions& options) {
    if (!options.headless) game::ensureLocalChatServer(engine);
  };
  return qv::launch(argc, argv, config);
}
