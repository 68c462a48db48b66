// The launcher: flags, engine assembly, and the script or game loop.
#include "engine/runtime/launcher.h"

#include <fstream>
#include <iostream>
#include <limits>

#include <CLI/CLI.hpp>

#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/language.h"
#include "engine/platform/xdg.h"
#include "engine/render/image.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/standard_systems.h"
#include "engine/runtime/store_notice.h"
#include "engine/runtime/termination.h"
#include "engine/store/store.h"
#include "engine/video/camera_system.h"
#include "engine/video/fake_camera_backend.h"
#include "engine/web/web.h"

#ifndef QV_VERSION
#define QV_VERSION "0.0.0"
#endif

namespace qv {

namespace {

// Kept apart from 1, which reports a script, scene or window that failed.
constexpr int kUsageError = 2;

std::unique_ptr<HeadlessPlatform> makeHeadless(const LaunchOptions& opt, const std::filesystem::path& dataDir) {
  HeadlessConfig hc;
  hc.dataDir = dataDir;
  hc.screen = {opt.width, opt.height};
  hc.dpi = opt.dpi;
  // Parsing and naming again turns a number or code into the language's name. launch() has already
  // cleared a language it does not know; an empty one leaves the platform's default.
  if (!opt.language.empty()) hc.language = std::string(languageName(parseLanguage(opt.language)));
  hc.deviceId = opt.deviceId;
  hc.epoch = opt.epoch;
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
  // Set only when --seed was given, so that a seed of 0 can be asked for and is not mistaken for
  // none.
  if (opt.seeded) ec.seed = opt.seed;
  // Declared after the store it refers to, so it is destroyed first.
  Engine engine(platform, *store, ec);
  engine.log().setConsole(opt.script.empty());  // scripts print to stdout; the log stays in its file
  engine.log().openFile(platform.stateDir() / (config.appName + ".log"));
  // Replayed before the live hook is set below, so the opening lines keep their place ahead of
  // later ones.
  for (const auto& l : early) engine.log().line(l);
  store->setLog([&engine](std::string_view l) { engine.log().line(l); });
  // The store outlives the engine: unhook its log before the engine goes.
  struct Unhook {
    Store& s;
    ~Unhook() { s.setLog({}); }
  } unhook{*store};
  // The cast gives null for a window platform, which is then left alone.
  if (auto* headless = dynamic_cast<HeadlessPlatform*>(&platform))
    headless->setLog([&engine](std::string_view l) { engine.log().line(l); });
  // The settings are filled in before the systems are installed, so a system can already read them
  // while it is being built.
  engine.settings().set("server", opt.server);
  engine.settings().set("vsync", opt.vsync);
  // Scripts run their frames as fast as the machine draws them; play is held to the display's pace.
  engine.settings().set("maxFps", opt.maxFps >= 0 ? std::to_string(opt.maxFps) : opt.script.empty() ? "auto" : "0");
  engine.settings().set("msaa", opt.msaa);
  engine.settings().set("outlines", opt.outlines);
  for (const auto& pair : opt.settings) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c". The --set check in launch() guarantees
    // there is one and that the name is not empty. Running after the dedicated flags, --set msaa=4
    // overrides --msaa.
    size_t eq = pair.find('=');
    engine.settings().set(pair.substr(0, eq), pair.substr(eq + 1));
  }
  installStandardSystems(engine, std::move(backends));
  if (opt.headless) {
    // The virtual clock does not run ahead of a real server: each frame waits for the replies in flight.
    Web& web = *engine.system<Web>();
    WebSettings ws = web.settings();
    ws.waitForReplies = true;
    web.setSettings(ws);
  }
  // Empty for a headless run, which therefore gets no renderer or cameras from a desktop.
  if (attach) attach(engine);
  // The desktop brings the machine's cameras; everything else gets the generated ones.
  if (!engine.system<CameraSystem>())
    engine.addSystem(std::make_unique<CameraSystem>(
        engine, std::make_unique<FakeCameraBackend>(FakeCameraBackend::cameras(opt.cameras))));
  if (config.prepare) config.prepare(engine, opt);
  if (config.registerScenes) config.registerScenes(engine);
  showStoreNotice(engine);

  if (opt.script.empty()) {
    // Only the game loop treats a missing first scene as fatal; a script carries on, as it may
    // load another.
    if (!engine.loadSceneNow(config.firstScene)) {
      std::cerr << config.appName << ": no scene '" << config.firstScene << "'\n";
      return 1;
    }
    if (opt.headless) {
      // The static cast holds because launch() passes a HeadlessPlatform exactly when opt.headless
      // is set.
      auto& headless = static_cast<HeadlessPlatform&>(platform);
      // A negative count means no limit; --frames 3 runs i = 0, 1 and 2.
      for (int64_t i = 0; !engine.quitRequested() && (opt.frames < 0 || i < opt.frames); ++i) {
        // Looked at before each frame, so a signal ends the loop without running one more.
        if (terminationSignal()) {
          engine.quit();
          break;
        }
        // The platform's clock moves first and by the same step as the frame, so the two keep pace
        // however long the frame really takes.
        headless.advance(engine.time().fixedDeltaTime);
        engine.frame(engine.time().fixedDeltaTime);
      }
    } else {
      engine.run([] { return terminationSignal() != 0; });
    }
    // Follows the shell convention of 128 plus the signal number: SIGTERM, 15, gives 143.
    return terminationSignal() ? 128 + terminationSignal() : 0;
  }

  AutomationHooks hooks = automationHooks(engine);
  hooks.interrupted = [] { return terminationSignalName(); };
  ScriptRunner runner(engine, std::move(hooks), std::cout);
  // A script starts on the first scene unless its first command loads another: loading is cheap.
  engine.loadSceneNow(config.firstScene);
  bool ok;
  if (opt.script == "-") {
    ok = runner.run(std::cin);
  } else {
    std::ifstream in(opt.script);
    ok = runner.run(in);
  }
  // The runner may have stopped because of the signal, without a quit command; an engine that is
  // already quitting is not told twice.
  if (terminationSignal() && !engine.quitRequested()) engine.quit();
  // Saved before the status is chosen, so a failed or interrupted script also keeps what it
  // stored.
  engine.store().save();
  if (terminationSignal()) return 128 + terminationSignal();
  return ok ? 0 : 1;
}

// A script file that can be read, or the reason it cannot (checked before any window opens).
std::string scriptProblem(const std::string& script) {
  if (script.empty() || script == "-") return {};
  std::error_code ec;
  // Asked first because on Linux a file stream can open a folder and fail only when reading. The
  // error_code overloads report trouble without throwing.
  if (std::filesystem::is_directory(script, ec)) return "it is a folder";
  std::ifstream in(script);
  if (!in) return std::filesystem::exists(script, ec) ? "it cannot be opened" : "there is no such file";
  return {};
}

// --frames: -1 (until quit) or a positive count.
std::string framesValidator(const std::string& text) {
  long long n = 0;
  try {
    size_t used = 0;
    n = std::stoll(text, &used);
    // stoll stops at the first character it cannot use: "12x" gives 12 with used = 2 of 3, and is
    // refused here.
    if (used != text.size()) return "--frames takes -1 or a positive number of frames";
  } catch (const std::exception&) {
    // Reached both for text that is no number and for one too large for long long.
    return "--frames takes -1 or a positive number of frames";
  }
  // The upper bound is that of int, the type of opt.frames; 0 is refused.
  return n == -1 || (n > 0 && n <= std::numeric_limits<int>::max()) ? std::string()
                                                                    : "--frames takes -1 or a positive number of frames";
}

// --max-fps: 0 (no cap) or 1 to 1000. Below one frame a second a window would sleep through a quit.
std::string maxFpsValidator(const std::string& text) {
  // -1 lies outside the accepted values, so each parsing failure below ends in the same message.
  double v = -1;
  try {
    size_t used = 0;
    v = std::stod(text, &used);
    if (used != text.size()) v = -1;
  } catch (const std::exception&) {
    v = -1;
  }
  // 59.94 passes and 0.5 does not. A NaN fails every comparison and is refused as well.
  return v == 0 || (v >= 1 && v <= 1000) ? std::string() : "--max-fps takes 0 (no cap) or 1 to 1000";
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
  // The callback records that the flag was present, which the value alone cannot show since 0 is
  // also the default.
  app.add_option("--seed", opt.seed, "Seed of the random source")->each([&opt](const std::string&) { opt.seeded = true; });
  app.add_option("--frames", opt.frames, "Headless play without a script: stop after N frames (-1: until quit)")
      ->check(CLI::Validator(framesValidator, "-1|N"));
  // Parsed into a plain double and copied to the optional only if the flag was given, so --epoch 0
  // means 1970 and not "unset".
  double epoch = 0;
  app.add_option("--epoch", epoch, "Headless: the wall clock at the start, in seconds since 1970 UTC")
      ->check(CLI::Range(-62135596800.0, 253402300799.0));  // years 1 to 9999
  app.add_option("--cameras", opt.cameras, "Headless: how many generated cameras the device has (2)")
      ->check(CLI::Range(0, 8));
  bool helpScript = false;
  app.add_flag("--help-script", helpScript, "List the automation script's verbs and exit");
  app.add_option("--vsync", opt.vsync, "Wait for the display's refresh: on or off")->check(CLI::IsMember({"on", "off"}));
  app.add_option("--max-fps", opt.maxFps, "Cap the frame rate: 0 (none) or 1 to 1000 (default: the display's refresh, else 60)")
      ->check(CLI::Validator(maxFpsValidator, "0|1..1000"));
  app.add_option("--msaa", opt.msaa, "Multisampling: auto, 0, 2, 4 or 8")
      ->check(CLI::IsMember({"auto", "0", "2", "4", "8"}));
  app.add_option("--outlines", opt.outlines, "Toon outlines: auto, on or off")
      ->check(CLI::IsMember({"auto", "on", "off"}));
  app.add_option("--set", opt.settings, "A named setting, NAME=VALUE (repeatable), e.g. --set ads.fill=never")
      ->check([](const std::string& v) {
        size_t eq = v.find('=');
        // Refuses "name" and "=value", but lets "name=" through as an empty value.
        return eq == std::string::npos || eq == 0 ? std::string("expected NAME=VALUE") : std::string();
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end well; every other problem is a usage error: status 2, as for any command.
    int status = app.exit(e);
    return status == 0 ? 0 : kUsageError;
  }
  if (app.count("--epoch")) opt.epoch = epoch;
  // Answered before the checks below, so the list of verbs prints whatever other flags are
  // present.
  if (helpScript) {
    std::cout << ScriptRunner::helpText();
    return 0;
  }
  auto usage = [&config](const std::string& message) {
    std::cerr << config.appName << ": " << message << "\n";
    return kUsageError;
  };
  // Tests whether the optional holds a value, not whether that value is zero.
  if (!opt.headless && opt.epoch) return usage("--epoch needs --headless: a window's wall clock is the machine's");
  // Counts the flag because opt.cameras is 2 by default and cannot tell whether it was given.
  if (!opt.headless && app.count("--cameras")) return usage("--cameras needs --headless: a window lists the machine's");
  if (!opt.language.empty() && !findLanguage(opt.language)) {
    std::cerr << config.appName << ": unknown language '" << opt.language
              << "' for --lang (a name, a number 0 to 42 or a two-letter code); using the system language\n";
    // An unknown language is only a warning; clearing it makes the rest of the launch behave as if
    // --lang was absent.
    opt.language.clear();
  }
  if (std::string why = scriptProblem(opt.script); !why.empty()) {
    // Goes to standard output, where a script's own results are printed, unlike the usage errors
    // on standard error.
    std::cout << "error: cannot read script " << opt.script << ": " << why << std::endl;
    return 1;
  }
  // Done before any platform or engine is built, so a signal during start-up is covered and not
  // only one in the loop.
  installTerminationHandlers();
  // An empty address stays empty, which also keeps back() from being called on an empty string.
  if (!opt.server.empty() && opt.server.back() != '/') opt.server += '/';
  std::filesystem::path dataDir = opt.dataDir.empty() ? xdgDataDir() : std::filesystem::path(opt.dataDir);
  if (opt.headless) {
    std::unique_ptr<HeadlessPlatform> platform = makeHeadless(opt, dataDir);
    // The platform is owned here and outlives the engine inside runOn. With empty backends,
    // installStandardSystems falls back to headless audio and microphone, and to curl for the web.
    return runOn(config, opt, *platform, {}, {}, dataDir);
  }
  std::string error;
  std::optional<DesktopSession> desktop = openDesktop(opt, dataDir, error);
  if (!desktop) {
    std::cerr << config.appName << ": cannot open a window: " << error << " (try --headless)\n";
    return 1;
  }
  // Both sides are optional: the game may have no icon, and the session may have no way to set
  // one.
  if (config.icon && desktop->setIcon) desktop->setIcon(config.icon(64));
  // Only the backends are handed over; the session keeps the platform alive until runOn returns.
  return runOn(config, opt, *desktop->platform, std::move(desktop->backends), desktop->attach, dataDir);
}

}  // namespace qv
