// A headless world for the camera view: UI, render and audio systems, generated cameras (as many as a test
// asks, any of them failing to open), a wall clock fixed at 2026-12-25 10:15:00 local time, the real
// "realidad" builder between an empty title and a room stand-in that notes what it found when it was built.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "engine/video/camera_system.h"
#include "engine/video/fake_camera_backend.h"
#include "game/camera/transparente.h"
#include "game/scenes/realidad_scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace game::test {

// The room stand-in: whether any camera was still open when its scene was built, and the log lines seen by then.
struct RoomArrival {
  bool built = false;
  bool cameraOpen = false;
  std::vector<std::string> logBefore;
};

class RoomProbe : public qv::Behaviour {
 public:
  RoomProbe(RoomArrival& out, const qv::FakeCameraBackend& cams) : out_(&out), cams_(&cams) {}
  void awake() override {
    out_->built = true;
    for (const qv::CameraDevice& d : const_cast<qv::FakeCameraBackend*>(cams_)->devices())
      out_->cameraOpen = out_->cameraOpen || cams_->isOpen(d.name);
    out_->logBefore.assign(engine().log().recent().begin(), engine().log().recent().end());
  }

 private:
  RoomArrival* out_;
  const qv::FakeCameraBackend* cams_;
};

struct CameraWorldOptions {
  int cameras = 2;
  int failing = -1;          // the index of a listed camera that will not open
  glm::ivec2 screen{640, 360};
};

class CameraWorld {
 public:
  // 2026-12-25 09:15:00 UTC, one hour east of UTC.
  static constexpr double kEpoch = 1798190100.0;
  static constexpr int kUtcOffset = 3600;

  explicit CameraWorld(CameraWorldOptions o = {})
      : platform(config(dir.path(), o.screen)), store(qv::Store::inMemory()), engine(platform, *store, strict()) {
    engine.log().setConsole(false);
    ui = &engine.addSystem(std::make_unique<qv::UiSystem>(engine));
    render = &engine.addSystem(std::make_unique<qv::RenderSystem>(engine));
    engine.addSystem(std::make_unique<qv::AudioSystem>(engine, std::make_unique<qv::HeadlessAudioBackend>()));
    std::vector<qv::FakeCamera> list = qv::FakeCameraBackend::cameras(o.cameras);
    if (o.failing >= 0) list.at(static_cast<size_t>(o.failing)).failsToOpen = true;
    auto backend = std::make_unique<qv::FakeCameraBackend>(list);
    cams = backend.get();
    engine.addSystem(std::make_unique<qv::CameraSystem>(engine, std::move(backend)));
    engine.registerScene("intro", [](qv::Scene& s) { s.create("Titulo"); });
    engine.registerScene("ActionCheck", [this](qv::Scene& s) { s.create("Sala").add<RoomProbe>(room, *cams); });
    engine.registerScene("realidad", buildRealidad);
  }

  void load() {
    if (!engine.loadSceneNow("realidad")) throw std::runtime_error("realidad did not load");
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform.advance(1.0 / 60.0);
      engine.frame(1.0 / 60.0);
    }
  }
  void run(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

  qv::GameObject& obj(const std::string& name) {
    qv::GameObject* o = engine.scene()->findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <class T>
  T& get(const std::string& name) {
    T* c = obj(name).get<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }
  bool active(const std::string& name) { return obj(name).activeInHierarchy(); }
  transparente& plano() { return get<transparente>("PlanoFondo"); }
  void click(const std::string& name) {
    qv::UiOutcome r = ui->click(obj(name));
    if (!r.ok) throw std::runtime_error(name + ": " + r.error);
  }
  std::string cameraName(int i) { return cams->devices().at(static_cast<size_t>(i)).name; }
  bool logged(const std::string& line) {
    for (const std::string& l : engine.log().recent())
      if (l == line) return true;
    return false;
  }

  qv::test::TempDir dir;
  qv::HeadlessPlatform platform;
  std::unique_ptr<qv::Store> store;
  qv::Engine engine;
  qv::UiSystem* ui = nullptr;
  qv::RenderSystem* render = nullptr;
  qv::FakeCameraBackend* cams = nullptr;
  RoomArrival room;

 private:
  static qv::HeadlessConfig config(const std::filesystem::path& d, glm::ivec2 screen) {
    qv::HeadlessConfig c;
    c.dataDir = d;
    c.deviceId = "test-device";
    c.screen = screen;
    c.epoch = kEpoch;
    c.utcOffset = kUtcOffset;
    return c;
  }
  static qv::EngineConfig strict() {
    qv::EngineConfig c;
    c.strictMessages = true;
    return c;
  }
};

}  // namespace game::test
