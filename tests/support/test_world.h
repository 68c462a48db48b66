// A small headless world for behaviour tests: an engine on the virtual clock, an in-memory store, a temp folder.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/store/store.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

struct TestWorld {
  explicit TestWorld(EngineConfig config = strictConfig())
      : platform(headlessConfig(dir.path())), store(Store::inMemory()), engine(platform, *store, config) {
    engine.log().setConsole(false);
  }

  static HeadlessConfig headlessConfig(const std::filesystem::path& dataDir) {
    HeadlessConfig c;
    c.dataDir = dataDir;
    c.deviceId = "test-device";
    return c;
  }

  static EngineConfig strictConfig() {
    EngineConfig c;
    c.strictMessages = true;
    return c;
  }

  // Registers a scene built by `build` under `name` and loads it at once.
  Scene& load(const std::string& name, SceneBuilder build) {
    if (engine.sceneIndex(name) < 0) engine.registerScene(name, std::move(build));
    engine.loadSceneNow(name);
    return *engine.scene();
  }

  // Runs frames of `dt` seconds each on the virtual clock.
  void step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      platform.advance(dt);
      engine.frame(dt);
    }
  }
  // Runs frames until at least `seconds` of virtual time have passed.
  void run(double seconds, double dt = 1.0 / 60.0) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    step(frames, dt);
  }

  TempDir dir;
  HeadlessPlatform platform;
  std::unique_ptr<Store> store;
  Engine engine;
};

}  // namespace qv::test
