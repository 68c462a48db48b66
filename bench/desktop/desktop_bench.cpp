// Frame rate, cold start and memory of a scene in the desktop window. Prints one line of figures:
//
//   desktop-bench [--scene NAME] [--seconds S] [--width W] [--height H] [--setup "CMD; CMD"] [--max-fps N]
//                 [--profile on|off] [--settled-layer auto|on|off] [--ui-layer on|off]
//                 [--render-scale 1|dynamic|0.5..1]
//
// The scene is the showcase (bench/desktop/showcase_scene.h) or any scene of the game's list. `--setup` runs
// automation commands after the load (say "click PulsaBotonTienda; wait 1" to measure the room with its
// shop open). Vsync is off so the figure is what the machine can draw, unless `--max-fps` caps it (then
// cpu_cores tells how much of the machine the capped game keeps busy). `--profile on` prints the frame
// profiler's table after the line (the profiler times the measured seconds in every run, but rss_mb is read
// before it starts, after the warm-up second: the game as played has no profiler, and its GL queries cost
// the driver memory; rss_profiled_mb is the figure at the end, with them); `--settled-layer off` draws
// everything every frame (to compare), `--ui-layer off` keeps the retained UI out of the settled layer
// (ui_layer: items that came from it, layer_builds: how often it was drawn in the measured time);
// `--render-scale dynamic` draws the
// 3D smaller when frames run late, a number fixes its scale (render_scale is the average it was drawn at). Run it
// under Xvfb with LP_NUM_THREADS=2 (run_bench.sh does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bench/desktop/showcase_scene.h"
#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/desktop/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "engine/store/store.h"
#include "game/scenes/scene_list.h"

namespace {

// Seconds since this process was started by the kernel (so the loader and static set-up count too).
double processAge() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {}
  double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started;
}

double residentMegabytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

// CPU seconds used by every thread of the process so far: unlike frame rates, it hardly changes when other
// programs compete for the machine, so it compares two builds fairly.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Args {
  std::string scene = qv::showcase::kSceneName;
  double seconds = 5.0;
  int width = 1280, height = 720;
  std::string setup;
  std::string maxFps = "0";
  bool profile = false;
  std::string settledLayer = "auto";
  bool uiLayer = true;
  std::string renderScale = "1";
};

Args parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--scene") a.scene = v;
    else if (k == "--seconds") a.seconds = std::stod(v);
    else if (k == "--width") a.width = std::stoi(v);
    else if (k == "--height") a.height = std::stoi(v);
    else if (k == "--setup") a.setup = v;
    else if (k == "--max-fps") a.maxFps = v;
    else if (k == "--profile") a.profile = v == "on";
    else if (k == "--settled-layer") a.settledLayer = v;
    else if (k == "--ui-layer") a.uiLayer = v != "off";
    else if (k == "--render-scale") a.renderScale = v;
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const double atMain = processAge(), rssMain = residentMegabytes();
  Args args = parse(argc, argv);
  char dirTemplate[] = "/tmp/qv-desktop-bench-XXXXXX";
  std::filesystem::path dataDir = mkdtemp(dirTemplate);
  qv::LaunchOptions opt;
  opt.width = args.width;
  opt.height = args.height;
  opt.dataDir = dataDir.string();
  std::string error;
  std::optional<qv::DesktopSession> session = qv::openDesktop(opt, dataDir, error);
  const double atWindow = processAge(), rssWindow = residentMegabytes();
  if (!session) {
    std::cerr << "desktop-bench: " << error << "\n";
    return 1;
  }
  std::unique_ptr<qv::Store> store = qv::Store::inMemory();
  int status = 0;
  {
    qv::Engine engine(*session->platform, *store);
    engine.log().setConsole(false);
    engine.settings().set("vsync", "off");
    engine.settings().set("maxFps", args.maxFps);
    engine.settings().set("settledLayer", args.settledLayer);
    engine.settings().set("uiLayer", args.uiLayer ? "on" : "off");
    engine.settings().set("renderScale", args.renderScale);
    qv::installStandardSystems(engine, std::move(session->backends));
    session->attach(engine);
    const double atRenderer = processAge(), rssRenderer = residentMegabytes();
    engine.registerScene(qv::showcase::kSceneName, qv::showcase::build);
    game::registerScenes(engine);
    if (const char* f = std::getenv("QV_BENCH_FLUSH")) {  // "draws,triangles": for tuning the flush rhythm
      auto* r = engine.system<qv::RenderSystem>();
      if (auto* g = r ? dynamic_cast<qv::GlRenderBackend*>(&r->backend()) : nullptr)
        g->setFlushEvery(std::atoi(f), std::atoi(std::strchr(f, ',') ? std::strchr(f, ',') + 1 : f));
    }
    if (!engine.loadSceneNow(args.scene)) {
      std::cerr << "desktop-bench: no scene " << args.scene << "\n";
      return 1;
    }
    const double atScene = processAge(), rssScene = residentMegabytes();
    engine.frame(1.0 / 60.0);
    double firstFrame = processAge(), rssFirst = residentMegabytes();
    auto* render = engine.system<qv::RenderSystem>();
    auto* gl = render ? dynamic_cast<qv::GlRenderBackend*>(&render->backend()) : nullptr;
    if (!args.setup.empty()) {
      std::istringstream lines(args.setup);
      qv::ScriptRunner runner(engine, qv::automationHooks(engine), std::cerr);
      for (std::string line; std::getline(lines, line, ';');)
        if (!runner.runLine(line)) return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto windowStart = last;
    int framesInWindow = 0;
    std::vector<double> perSecond, frameMs;
    const auto end = last + std::chrono::duration<double>(args.seconds + 1.0);  // the first second warms up
    bool warm = false;
    double cpuAtWarm = 0.0, rssWarm = 0.0;
    size_t buildsAtWarm = 0;
    Clock::time_point warmAt;
    int measured = 0;
    while (Clock::now() < end && !engine.quitRequested()) {
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      engine.frame(dt);
      auto after = Clock::now();
      if (warm) {
        frameMs.push_back(std::chrono::duration<double, std::milli>(after - now).count());
        ++measured;
      }
      ++framesInWindow;
      double window = std::chrono::duration<double>(after - windowStart).count();
      if (window >= 1.0) {
        if (warm) perSecond.push_back(framesInWindow / window);
        if (!warm) {
          // The game as played has no profiler: its GL queries (and what the driver keeps for them) come only
          // after the memory of the warmed-up scene is read.
          rssWarm = residentMegabytes();
          if (gl) gl->setProfiling(true);
          cpuAtWarm = cpuSeconds();
          buildsAtWarm = gl ? gl->layerBuilds() : 0;
          warmAt = after;
        }
        warm = true;
        framesInWindow = 0;
        windowStart = after;
      }
    }
    double cpuUsed = cpuSeconds() - cpuAtWarm;
    double wall = std::chrono::duration<double>(Clock::now() - warmAt).count();
    double cpuMs = measured ? cpuUsed * 1000.0 / measured : 0.0;
    std::printf("scene=%s size=%dx%d first_frame_s=%.3f fps_median=%.1f fps_min=%.1f frame_ms_median=%.2f "
                "cpu_ms_per_frame=%.2f cpu_cores=%.2f rss_mb=%.1f rss_profiled_mb=%.1f",
                args.scene.c_str(), args.width, args.height, firstFrame, median(perSecond),
                perSecond.empty() ? 0.0 : *std::min_element(perSecond.begin(), perSecond.end()), median(frameMs), cpuMs,
                wall > 0 ? cpuUsed / wall : 0.0, rssWarm, residentMegabytes());
    if (gl) {
      qv::FrameFigures f = gl->profiler()->average();
      std::printf(" draw_calls=%zu triangles=%zu ui_draws=%zu ui_items=%.0f ui_layer=%.0f layer_builds=%zu gpu_ms=%.2f"
                  " overdraw=%.2f render_scale=%.2f gl_errors=%zu",
                  gl->lastFrame().scene.drawCalls, gl->lastFrame().scene.triangles, gl->lastFrame().canvasDraws,
                  f.uiItemsDrawn, f.uiItemsFromLayer, gl->layerBuilds() - buildsAtWarm, f.gpuMs, f.overdraw,
                  f.renderScale, gl->glErrorsSeen());
    } else {
      status = 1;
    }
    std::printf("\n");
    if (gl && args.profile) {
      std::printf("%s", gl->profiler()->table().c_str());
      std::printf("start-up: %.3f s to main, %.3f s window and GL context, %.3f s systems, renderer and font, "
                  "%.3f s the scene, %.3f s its first frame\n",
                  atMain, atWindow - atMain, atRenderer - atWindow, atScene - atRenderer, firstFrame - atScene);
      std::printf("memory: %.1f MB at main, %.1f window, %.1f renderer, %.1f scene, %.1f first frame, %.1f warmed up, "
                  "%.1f now (profiled)\n",
                  rssMain, rssWindow, rssRenderer, rssScene, rssFirst, rssWarm, residentMegabytes());
    }
  }
  std::filesystem::remove_all(dataDir);
  return status;
}
