// openDesktop: the window, the devices, and what the desktop adds to the engine once its systems exist.
#include "engine/runtime/desktop_session.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/desktop/debug_panel.h"
#include "engine/desktop/desktop_link.h"
#include "engine/desktop/font_measurer.h"
#include "engine/desktop/frame_profiler_section.h"
#include "engine/desktop/gl_render_backend.h"
#include "engine/desktop/locale_language.h"
#include "engine/desktop/sdl_audio_backend.h"
#include "engine/desktop/sdl_microphone_backend.h"
#include "engine/desktop/sdl_platform.h"
#include "engine/desktop/v4l2_camera_backend.h"
#include "engine/gui/gui.h"
#include "engine/platform/device_id.h"
#include "engine/platform/xdg.h"
#include "engine/render/render_system.h"
#include "engine/runtime/launcher.h"
#include "engine/ui/ui_system.h"
#include "engine/video/camera_system.h"

namespace qv {

namespace {

DesktopFolders foldersFor(const LaunchOptions& options, const std::filesystem::path& dataDir) {
  // An explicit data folder (tests, a second profile) keeps everything of the run inside it.
  if (options.dataDir.empty()) return {dataDir, xdgCacheDir(), xdgStateDir(), xdgPicturesDir()};
  return {dataDir, dataDir / "cache", dataDir / "state", xdgPicturesDir()};
}

std::shared_ptr<const FontMeasurer> loadFont(Engine& engine) {
  std::string error;
  std::shared_ptr<const TrueTypeFont> font = TrueTypeFont::loadFirst(TrueTypeFont::standardFiles(), error);
  if (!font) {
    engine.log().line("text: no font could be read (" + error + "); texts are not drawn");
    return nullptr;
  }
  return std::make_shared<FontMeasurer>(font);
}

void installRenderer(Engine& engine, SdlPlatform& platform, std::shared_ptr<const FontMeasurer> measurer,
                     DebugPanel& panel) {
  auto* render = engine.system<RenderSystem>();
  if (!render) return;
  std::string error;
  std::unique_ptr<GlRenderBackend> gl = GlRenderBackend::create(std::move(measurer), error);
  if (!gl) {
    engine.log().line("renderer: " + error + "; the window stays empty");
    return;
  }
  gl->setLog([&engine](std::string_view l) { engine.log().line(l); });
  const char* probes = std::getenv("QV_SCREENSHOT_PROBES");
  gl->setWriteProbes(probes && *probes == '1');
  // Smooth 3D edges and outlines on a real GPU; a software rasteriser would spend its frame rate on them (the
  // rim light keeps the toon look there, and materials that ask for an outline still get one).
  const bool software = platform.window().softwareRenderer();
  std::string msaa = engine.settings().get("msaa", "auto");
  gl->setMultisample(msaa == "auto" ? (software ? 0 : 4) : std::atoi(msaa.c_str()));
  std::string outlines = engine.settings().get("outlines", "auto");
  gl->setOutlines(outlines == "auto" ? !software : outlines == "on");
  // Solid things that stay still drawn once into a layer (see SettledSet): a software rasteriser gets most of
  // a room's pixels for the price of a copy; a GPU gains little for the memory.
  std::string layer = engine.settings().get("settledLayer", "auto");
  gl->setSettledLayer(layer == "auto" ? software : layer == "on");
  // With it, the retained UI's still panels and captions go into the layer too ("uiLayer": on, off).
  gl->setUiInLayer(engine.settings().get("uiLayer", "on") != "off");
  // The 3D at the window's size by default. "dynamic" draws it smaller when frames run late (toward
  // renderTargetMs, 12.5 by default: a margin over 60 frames a second) and scales it up; a number from 0.5 to
  // 1 fixes the scale. On llvmpipe it does not pay: a character's thousands of small triangles cost per
  // triangle more than per pixel, and the upscale over the whole window costs what the smaller 3D saves.
  std::string scale = engine.settings().get("renderScale", "1");
  if (scale == "dynamic") gl->resolution().follow(std::atof(engine.settings().get("renderTargetMs", "12.5").c_str()));
  else gl->resolution().fix(std::atof(scale.c_str()) > 0 ? std::atof(scale.c_str()) : 1.0);
  gl->setSleptClock([&platform] { return platform.pacer().slept(); });
  // UI images and GUI textures are drawn from the texture library the game hands the render system.
  gl->setTextureLookup([render](std::string_view name) { return render->textureByName(name); });
  gl->setTopLayer([&panel](glm::ivec2 size) { panel.draw(size); });
  panel.addSection("Frame profiler",
                   [render, started = false]() mutable { drawFrameProfilerSection(*render, started); }, true);
  render->setBackend(std::move(gl));
  engine.log().line("desktop: " + platform.window().glDescription() + ", video " + platform.window().videoDriver());
}

void applyFrameSettings(Engine& engine, SdlPlatform& platform) {
  const Settings& s = engine.settings();
  if (s.get("vsync", "on") == "off") platform.window().setVsync(false);
  // "auto" (playing without --max-fps): the display's refresh, so an idle title does not spin the CPU.
  std::string cap = s.get("maxFps", "auto");
  double fps = cap == "auto" ? defaultFrameCap(platform.window().refreshRate()) : std::atof(cap.c_str());
  platform.pacer().setMaxFps(fps);
  engine.log().line("desktop: frame cap " + (fps > 0 ? std::to_string(static_cast<int>(fps)) + " fps" : std::string("none")));
}

void attach(Engine& engine, SdlPlatform& platform) {
  engine.addSystem(std::make_unique<DesktopLink>(engine, platform));
  std::shared_ptr<const FontMeasurer> measurer = loadFont(engine);
  if (measurer) {
    if (auto* ui = engine.system<UiSystem>()) ui->setMeasurer(measurer);
    if (auto* gui = engine.system<Gui>()) gui->setMeasurer(measurer);
  }
  // The developer panel (F1) sees SDL events before the game and draws over the finished frame.
  DebugPanel& panel = engine.addSystem(std::make_unique<DebugPanel>(engine, platform));
  installRenderer(engine, platform, measurer, panel);
  if (!engine.system<CameraSystem>()) {
    auto& cameras = engine.addSystem(std::make_unique<CameraSystem>(engine, std::make_unique<V4l2CameraBackend>()));
    std::vector<CameraDevice> found = cameras.devices();
    std::string names;
    for (const CameraDevice& d : found) names += (names.empty() ? "" : ", ") + d.name;
    engine.log().line(found.empty() ? std::string("camera: no video capture devices") : "camera: " + names);
  }
  applyFrameSettings(engine, platform);
}

}  // namespace

std::optional<DesktopSession> openDesktop(const LaunchOptions& options, const std::filesystem::path& dataDir,
                                          std::string& error) {
  WindowConfig wc;
  wc.width = options.width;
  wc.height = options.height;
  wc.fullscreen = options.fullscreen;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(wc, error);
  if (!window) return std::nullopt;

  SdlPlatformConfig pc;
  pc.folders = foldersFor(options, dataDir);
  pc.dpi = options.dpi;
  pc.language = localeLanguage(options.language, [](const char* v) { return std::getenv(v); });
  std::vector<std::string> early;
  pc.deviceId = options.deviceId.empty()
                    ? installationDeviceId(dataDir, [&early](std::string_view l) { early.emplace_back(l); })
                    : options.deviceId;
  auto platform = std::make_unique<SdlPlatform>(std::move(window), std::move(pc));
  for (const auto& l : early) platform->log(l);

  DesktopSession session;
  SdlPlatform* p = platform.get();
  session.platform = std::move(platform);
  session.backends.audio = std::make_unique<SdlAudioBackend>();
  session.backends.microphone = std::make_unique<SdlMicrophoneBackend>();
  session.attach = [p](Engine& engine) { attach(engine, *p); };
  session.setIcon = [p](const Image& icon) { p->window().setIcon(icon); };
  return session;
}

}  // namespace qv
