// The launcher: flags, engine assembly, and the script or game loop.
#include "engine/runtime/launcher.h"

#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/language.h"
#include "engine/platform/xdg.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/standard_systems.h"
#include "engine/runtime/store_notice.h"
#include "engine/store/store.h"
#include "engine/video/camera_system.h"
#include "engine/video/fake_camera_backend.h"

#ifndef QV_VERSION
#define QV_VERSION "0.0.0"
#endif

namespace qv {

namespace {

std::unique_ptr<HeadlessPlatform> makeHeadless(const LaunchOptions& opt, const std::filesystem::path& dataDir) {
  HeadlessConfig hc;
  hc.dataDir = dataDir;
  hc.screen = {opt.width, opt.height};
  hc.dpi = opt.dpi;
  if (!opt.language.empty()) hc.language = std::string(languageName(parseLanguage(opt.language)));
  hc.deviceId = opt.deviceId;
  return std::make_unique<HeadlessPlatform>(hc);
}

// Runs the game or a script on an assembled platform.
int runOn(const LaunchConfig& config, const LaunchOptions& opt, Platform& platform, StandardBackends backends,
          const std::function<void(Engine&)>& attach, const std::filesystem::path& dataDir) {
  // The store opens before the engine exists: keep its lines and hand them to the log after.
  std::vector<std::string> early;
  std::unique_ptr<Store> store = Store::open(dataDir / "store.sqlite", [&early](std::string_view l) {
    early.emplace_back(l);
  });

  EngineConfig ec;
  if (opt.seeded) ec.seed = opt.seed;
  Engine engine(platform, *store, ec);
  engine.log().setConsole(opt.script.empty());  // scripts print to stdout; the log stays in its file
  engine.log().openFile(platform.stateDir() / (config.appName + ".log"));
  for (const auto& l : early) engine.log().line(l);
  store->setLog([&engine](std::string_view l) { engine.log().line(l); });
  // The store outlives the engine: unhook its log before the engine goes.
  struct Unhook {
    Store& s;
    ~Unhook() { s.setLog({}); }
  } unhook{*store};
  if (auto* headless = dynamic_cast<HeadlessPlatform*>(&platform))
    headless->setLog([&engine](std::string_view l) { engine.log().line(l); });
  engine.settings().set("server", opt.server);
  engine.settings().set("vsync", opt.vsync);
  engine.settings().set("maxFps", std::to_string(opt.maxFps));
  engine.settings().set("msaa", opt.msaa);
  engine.settings().set("outlines", opt.outlines);
  for (const auto& pair : opt.settings) {
    size_t eq = pair.find('=');
    engine.settings().set(pair.substr(0, eq), pair.substr(eq + 1));
  }
  installStandardSystems(engine, std::move(backends));
  if (attach) attach(engine);
  // The desktop brings the machine's cameras; everything else gets the generated ones.
  if (!engine.system<CameraSystem>())
    engine.addSystem(std::make_unique<CameraSystem>(engine, std::make_unique<FakeCameraBackend>()));
  if (config.prepare) config.prepare(engine, opt);
  if (config.registerScenes) config.registerScenes(engine);
  showStoreNotice(engine);

  if (opt.script.empty()) {
    if (!engine.loadSceneNow(config.firstScene)) {
      std::cerr << config.appName << ": no scene '" << config.firstScene << "'\n";
      return 1;
    }
    if (opt.headless) {
      auto& headless = static_cast<HeadlessPlatform&>(platform);
      for (int i = 0; !engine.quitRequested() && (opt.frames < 0 || i < opt.frames); ++i) {
        headless.advance(engine.time().fixedDeltaTime);
        engine.frame(engine.time().fixedDeltaTime);
      }
    } else {
      engine.run();
    }
    return 0;
  }

  ScriptRunner runner(engine, automationHooks(engine), std::cout);
  // A script starts on the first scene unless its first command loads another: loading is cheap.
  engine.loadSceneNow(config.firstScene);
  bool ok;
  if (opt.script == "-") {
    ok = runner.run(std::cin);
  } else {
    std::ifstream in(opt.script);
    if (!in) {
      std::cout << "error: cannot read script " << opt.script << std::endl;
      return 1;
    }
    ok = runner.run(in);
  }
  engine.store().save();
  return ok ? 0 : 1;
}

}  // namespace

int launch(int argc, char** argv, const LaunchConfig& config) {
  CLI::App app{config.description.empty() ? config.appName : config.description, config.appName};
  LaunchOptions opt;
  app.set_version_flag("--version", std::string(config.appName) + " " + QV_VERSION);
  app.add_flag("--headless", opt.headless, "Run without a window (virtual clock)");
  app.add_option("--data-dir", opt.dataDir, "Folder of the store and screenshots (default: the XDG data folder)");
  app.add_option("--script", opt.script, "Run an automation script (- reads standard input)");
  app.add_option("--width", opt.width, "Window or screen width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", opt.height, "Window or screen height in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--dpi", opt.dpi, "Screen dots per inch")->check(CLI::Range(24.0f, 1200.0f));
  app.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_option("--lang", opt.language, "System language: a name (Spanish), a number (34) or a code (es)");
  app.add_option("--device-id", opt.deviceId, "Device identifier to use instead of the installation's");
  app.add_option("--server", opt.server, "Chat server base address, ending in /");
  app.add_option("--seed", opt.seed, "Seed of the random source")->each([&opt](const std::string&) { opt.seeded = true; });
  app.add_option("--frames", opt.frames, "Headless play without a script: stop after N frames");
  app.add_option("--vsync", opt.vsync, "Wait for the display's refresh: on or off")->check(CLI::IsMember({"on", "off"}));
  app.add_option("--max-fps", opt.maxFps, "Cap the frame rate (0: none)")->check(CLI::Range(0.0, 1000.0));
  app.add_option("--msaa", opt.msaa, "Multisampling: auto, 0, 2, 4 or 8")
      ->check(CLI::IsMember({"auto", "0", "2", "4", "8"}));
  app.add_option("--outlines", opt.outlines, "Toon outlines: auto, on or off")
      ->check(CLI::IsMember({"auto", "on", "off"}));
  app.add_option("--set", opt.settings, "A named setting, NAME=VALUE (repeatable), e.g. --set ads.fill=never")
      ->check([](const std::string& v) {
        size_t eq = v.find('=');
        return eq == std::string::npos || eq == 0 ? std::string("expected NAME=VALUE") : std::string();
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!opt.server.empty() && opt.server.back() != '/') opt.server += '/';
  std::filesystem::path dataDir = opt.dataDir.empty() ? xdgDataDir() : std::filesystem::path(opt.dataDir);
  if (opt.headless) {
    std::unique_ptr<HeadlessPlatform> platform = makeHeadless(opt, dataDir);
    return runOn(config, opt, *platform, {}, {}, dataDir);
  }
  std::string error;
  std::optional<DesktopSession> desktop = openDesktop(opt, dataDir, error);
  if (!desktop) {
    std::cerr << config.appName << ": cannot open a window: " << error << " (try --headless)\n";
    return 1;
  }
  return runOn(config, opt, *desktop->platform, std::move(desktop->backends), desktop->attach, dataDir);
}

}  // namespace qv
