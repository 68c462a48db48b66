// quorvain-showcase: the launcher (flags, scripts, window) on the showcase scene, for looking at the renderer.
#include "bench/desktop/showcase_scene.h"
#include "engine/core/engine.h"
#include "engine/runtime/launcher.h"

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain-showcase";
  config.description = "Quorvain's renderer showcase";
  config.firstScene = qv::showcase::kSceneName;
  config.registerScenes = [](qv::Engine& e) { e.registerScene(qv::showcase::kSceneName, qv::showcase::build); };
  return qv::launch(argc, argv, config);
}
