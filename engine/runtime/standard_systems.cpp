// Installs the standard systems and wires the automation to them.
#include "engine/runtime/standard_systems.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/headless_microphone_backend.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "engine/web/curl_transport.h"
#include "engine/web/web.h"

namespace qv {

void installStandardSystems(Engine& engine, StandardBackends b) {
  // Order matters where two systems use the same hook. beginFrame: web replies come in and the UI hit-tests
  // the pointer before any behaviour runs; endOfFrame: the frame is drawn, then the audio snapshot is taken.
  engine.addSystem(std::make_unique<Web>(engine, b.web ? std::move(b.web) : std::make_unique<CurlTransport>()));
  engine.addSystem(std::make_unique<UiSystem>(engine));
  engine.addSystem(std::make_unique<PhysicsSystem>(engine));
  engine.addSystem(std::make_unique<AnimationSystem>(engine));
  engine.addSystem(std::make_unique<Gui>(engine));
  engine.addSystem(std::make_unique<RenderSystem>(engine));
  engine.addSystem(std::make_unique<AudioSystem>(
      engine, b.audio ? std::move(b.audio) : std::make_unique<HeadlessAudioBackend>()));
  engine.addSystem(std::make_unique<Microphone>(
      engine, b.microphone ? std::move(b.microphone) : std::make_unique<HeadlessMicrophoneBackend>()));
}

namespace {

// Where a tap on the object lands: its UI rectangle's centre, else its collider (or renderer) seen by the
// main camera. Nothing when it is off screen or behind the camera.
std::optional<glm::vec2> screenPointOf(Engine& engine, GameObject& obj) {
  if (auto* ui = engine.system<UiSystem>())
    if (std::optional<UiArea> r = ui->screenRect(obj); r && r->width > 0 && r->height > 0) return r->center();
  Camera* cam = Camera::main(engine);
  if (!cam) return std::nullopt;
  glm::vec3 world;
  if (auto* c = obj.get<Collider>())
    world = c->bounds().center();
  else
    world = obj.transform().position();
  glm::vec3 screen = cam->worldToScreenPoint(world);
  glm::ivec2 size = engine.input().screenSize();
  if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) return std::nullopt;
  return glm::vec2(screen.x, screen.y);
}

}  // namespace

AutomationHooks automationHooks(Engine& engine) {
  AutomationHooks h;
  h.screenPoint = [&engine](GameObject& o) { return screenPointOf(engine, o); };
  h.click = [&engine](GameObject& o) -> std::string {
    auto* ui = engine.system<UiSystem>();
    if (!ui) return "clicking needs the UI system";
    UiOutcome r = ui->click(o);
    return r ? "" : r.error;
  };
  h.setToggle = [&engine](GameObject& o, bool on) -> std::string {
    auto* ui = engine.system<UiSystem>();
    if (!ui) return "toggles need the UI system";
    UiOutcome r = ui->setToggle(o, on);
    return r ? "" : r.error;
  };
  h.type = [&engine](GameObject& o, const std::string& text) -> std::string {
    auto* ui = engine.system<UiSystem>();
    if (!ui) return "typing needs the UI system";
    UiOutcome r = ui->type(o, text);
    return r ? "" : r.error;
  };
  h.text = [&engine](GameObject& o) -> std::optional<std::string> {
    auto* ui = engine.system<UiSystem>();
    return ui ? ui->textOf(o) : std::nullopt;
  };
  h.screenshot = [&engine](const std::string& file) -> std::string {
    auto* render = engine.system<RenderSystem>();
    if (!render) return "screenshots need a renderer";
    if (file.empty()) return "usage: screenshot FILE";
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(file, ec);  // relative to where the script runs
    if (ec) return "bad screenshot path: " + file;
    render->requestCapture(p);
    return "";
  };
  return h;
}

}  // namespace qv
