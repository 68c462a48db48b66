// The game's test world: a headless engine in strict mode with the standard systems (the web on a fake
// transport), the game's libraries, the real scene list, and recorders for the links opened, the files shared and the messages the
// ad manager hears.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/standard_systems.h"
#include "engine/web/fake_transport.h"
#include "game/install.h"
#include "game/scenes/scene_list.h"
#include "game/state/ad_messages.h"
#include "tests/support/test_world.h"

namespace game::test {

// Stands for the ad manager: a kept "publicidadadmob" that writes down every message it hears.
class AdRecorder : public qv::Behaviour {
 public:
  explicit AdRecorder(std::vector<std::string>& out) : out_(&out) {}
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<AdRecorder>({
        {kMuestraCompleto, &AdRecorder::MuestraCompleto},
        {kOcultaTodos, &AdRecorder::OcultaTodos},
        {kMuestraBanner, &AdRecorder::MuestraBanner},
    });
    return table;
  }
  void MuestraCompleto() { out_->emplace_back(kMuestraCompleto); }
  void OcultaTodos() { out_->emplace_back(kOcultaTodos); }
  void MuestraBanner() { out_->emplace_back(kMuestraBanner); }

 private:
  std::vector<std::string>* out_;
};

struct GameWorldOptions {
  bool adManager = true;  // a recording ad manager is kept across every scene
  qv::EngineConfig config = qv::test::TestWorld::strictConfig();
};

class GameWorld {
 public:
  explicit GameWorld(GameWorldOptions options = {}) : w(options.config) {
    auto transport = std::make_unique<qv::FakeTransport>();
    web = transport.get();
    qv::StandardBackends backends;
    backends.web = std::move(transport);
    qv::installStandardSystems(w.engine, std::move(backends));
    registerLibraries(w.engine);
    registerScenes(w.engine);
    if (options.adManager)
      w.engine.keptScene().create(std::string(kAdManager)).add<AdRecorder>(adverts);
  }

  // Loads a scene of the real list at once.
  void load(std::string_view scene) {
    if (!w.engine.loadSceneNow(scene)) throw std::runtime_error("no scene " + std::string(scene));
  }
  void step(int frames = 1) { w.step(frames); }
  void run(double seconds) { w.run(seconds); }
  // The back key pressed for one frame, then released for one.
  void pressBack() {
    w.platform.keyDown("back");
    step();
    w.platform.keyUp("back");
    step();
  }

  std::string scene() const { return w.engine.scene() ? w.engine.scene()->name() : std::string(); }
  // An object of the current scene, inactive ones too; a missing one is the test's failure.
  qv::GameObject& obj(std::string_view name) const {
    qv::GameObject* o = w.engine.scene() ? w.engine.scene()->findIncludingInactive(name) : nullptr;
    if (!o) throw std::runtime_error("no object " + std::string(name) + " in " + scene());
    return *o;
  }
  template <class T>
  T& get(std::string_view name) const {
    T* c = obj(name).get<T>();
    if (!c) throw std::runtime_error("no such component on " + std::string(name));
    return *c;
  }

  const std::vector<std::string>& openedLinks() const { return w.platform.openedUrls(); }
  const std::vector<qv::HeadlessPlatform::Shared>& shares() const { return w.platform.shares(); }

  qv::test::TestWorld w;
  qv::FakeTransport* web = nullptr;  // owned by the engine's web system
  std::vector<std::string> adverts;  // what the ad manager heard, in order
};

}  // namespace game::test
