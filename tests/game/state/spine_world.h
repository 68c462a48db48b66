// A headless world for the title menu and the room: the UI, physics, animation, render and audio systems, the
// real "intro" and "ActionCheck" builders, stand-ins for every other scene, and recorders of the messages the
// spine sends to the ad manager, the heroine and the talk-back.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/room/interface.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/room_scene.h"
#include "game/state/class_wide.h"
#include "tests/support/test_world.h"

namespace game::test {

// What one object heard, in order.
using Heard = std::vector<std::string>;

// The ad manager's three messages.
class AdsRecorder : public qv::Behaviour {
 public:
  explicit AdsRecorder(Heard& out) : out_(&out) {}
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<AdsRecorder>({
        {"MuestraCompleto", &AdsRecorder::MuestraCompleto},
        {"OcultaTodos", &AdsRecorder::OcultaTodos},
        {"MuestraBanner", &AdsRecorder::MuestraBanner},
    });
    return table;
  }
  void MuestraCompleto() { out_->push_back("MuestraCompleto"); }
  void OcultaTodos() { out_->push_back("OcultaTodos"); }
  void MuestraBanner() { out_->push_back("MuestraBanner"); }

 private:
  Heard* out_;
};

// The heroine's face and pose messages.
class HeroineRecorder : public qv::Behaviour {
 public:
  explicit HeroineRecorder(Heard& out) : out_(&out) {}
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<HeroineRecorder>({
        {"Enfadada", &HeroineRecorder::Enfadada},
        {"Escucha", &HeroineRecorder::Escucha},
        {"Reposo", &HeroineRecorder::Reposo},
        {"Corre", &HeroineRecorder::Corre},
        {"PoseHabla", &HeroineRecorder::PoseHabla},
    });
    return table;
  }
  void Enfadada() { out_->push_back("Enfadada"); }
  void Escucha() { out_->push_back("Escucha"); }
  void Reposo() { out_->push_back("Reposo"); }
  void Corre() { out_->push_back("Corre"); }
  void PoseHabla() { out_->push_back("PoseHabla"); }

 private:
  Heard* out_;
};

// Marks a stand-in scene.
class SceneMarker : public qv::Behaviour {};

// Writes the first coins in its start, after the room controller's own start, as the shop does.
class FirstCoins : public qv::Behaviour {
 public:
  void start() override { engine().store().setInt("puntos", 5000); }
};

struct SpineOptions {
  bool ads = true;         // an ad manager stand-in in every scene
  bool firstCoins = false; // the room gets a behaviour that writes 5000 coins during its start
};

class SpineWorld {
 public:
  explicit SpineWorld(SpineOptions o = {}) : options_(o) {
    qv::Engine& e = w.engine;
    ui = &e.addSystem(std::make_unique<qv::UiSystem>(e));
    physics = &e.addSystem(std::make_unique<qv::PhysicsSystem>(e));
    e.addSystem(std::make_unique<qv::AnimationSystem>(e));
    e.addSystem(std::make_unique<qv::RenderSystem>(e));
    e.addSystem(std::make_unique<qv::AudioSystem>(e, std::make_unique<qv::HeadlessAudioBackend>()));
    e.registerScene("intro", [this](qv::Scene& s) {
      buildIntro(s);
      addAds(s);
    });
    e.registerScene("ActionCheck", [this](qv::Scene& s) {
      buildActionCheck(s);
      addAds(s);
      s.findIncludingInactive("nirelle")->add<HeroineRecorder>(heroine);
      s.findIncludingInactive("microgameobject")->add<HeroineRecorder>(talk);
      if (options_.firstCoins) s.findIncludingInactive("Interface")->add<FirstCoins>();
    });
    for (const char* name : {"cocina", "habitacion", "realidad", "juegoparejas", "Jumpgame", "Locomotion", "musical",
                             "conectatres", "chatmain"})
      e.registerScene(name, [](qv::Scene& s) { s.create("StandIn").add<SceneMarker>(); });
  }

  void load(const std::string& scene) { ASSERT_TRUE(w.engine.loadSceneNow(scene)) << scene; }
  // Loads the room and runs its first frame.
  void enterRoom() {
    load("ActionCheck");
    step();
  }

  void step(int frames = 1) { w.step(frames); }
  void run(double seconds) { w.run(seconds); }
  std::string scene() const { return w.engine.scene() ? w.engine.scene()->name() : ""; }

  qv::GameObject& obj(const std::string& name) {
    qv::GameObject* o = w.engine.scene()->findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <class T>
  T& get(const std::string& name) {
    T* c = obj(name).get<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }
  Interface& room() { return get<Interface>("Interface"); }
  bool active(const std::string& name) { return obj(name).activeInHierarchy(); }
  std::string text(const std::string& name) { return ui->textOf(obj(name)).value_or("<none>"); }

  // A click between frames, as the automation does it.
  void click(const std::string& name) {
    qv::UiOutcome r = ui->click(obj(name));
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
  }
  void toggle(const std::string& name, bool on) {
    qv::UiOutcome r = ui->setToggle(obj(name), on);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
  }
  // The back key: down in one frame, up in the next.
  void back() {
    w.platform.keyDown("back");
    step();
    w.platform.keyUp("back");
    step();
  }

  // Where a world point shows on the screen (y up), through the main camera.
  glm::vec2 screenOf(glm::vec3 world) {
    glm::vec3 p = qv::Camera::main(w.engine)->worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Holds the pointer at a screen point for `seconds`, then lifts it (in one more frame).
  void hold(glm::vec2 at, double seconds) {
    w.platform.pointerDown(at);
    run(seconds);
    w.platform.pointerUp(at);
    step();
  }

  static int count(const Heard& h, const std::string& what) {
    return static_cast<int>(std::count(h.begin(), h.end(), what));
  }

  qv::test::TestWorld w;
  qv::UiSystem* ui = nullptr;
  qv::PhysicsSystem* physics = nullptr;
  Heard ads, heroine, talk;

 private:
  void addAds(qv::Scene& s) {
    if (options_.ads) s.create("publicidadadmob").add<AdsRecorder>(ads);
  }

  SpineOptions options_;
};

}  // namespace game::test
