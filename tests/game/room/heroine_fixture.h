// Small worlds for the heroine's controllers: a stage with the real heroine model and her face controller,
// the real room with a fake microphone, and recorders of the messages the controllers send.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/headless_microphone_backend.h"
#include "engine/audio/microphone.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/assets/heroine_model.h"
#include "game/room/face_update.h"
#include "tests/game/state/spine_world.h"
#include "tests/support/test_world.h"

namespace game::test {

// The faces the talking routine and the expression button ask for.
class SiguienteRecorder : public qv::Behaviour {
 public:
  explicit SiguienteRecorder(int& count) : count_(&count) {}
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<SiguienteRecorder>({{"Siguiente", &SiguienteRecorder::Siguiente}});
    return table;
  }
  void Siguiente() { ++*count_; }

 private:
  int* count_;
};

inline qv::GameObject* findBelow(qv::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* o = findBelow(c->gameObject(), name)) return o;
  return nullptr;
}

// The heroine alone on a stage, with animation, physics and sound, and whatever else a test adds.
struct Stage {
  explicit Stage(std::function<void(qv::Scene&)> extra = {}) {
    qv::AnimationSystem::install(w.engine);
    w.engine.addSystem(std::make_unique<qv::PhysicsSystem>(w.engine));
    w.engine.addSystem(std::make_unique<qv::AudioSystem>(w.engine, std::make_unique<qv::HeadlessAudioBackend>()));
    w.load("stage", [this, extra](qv::Scene& s) {
      her = &buildHeroine(s);
      if (extra) extra(s);
    });
  }
  qv::Animator& anim() { return *her->get<qv::Animator>(); }
  float faceWeight() { return anim().getLayerWeight(FaceUpdate::kFaceLayer); }
  // The face the face layer shows or is fading into.
  std::string face() {
    const std::string& next = anim().nextState(FaceUpdate::kFaceLayer);
    return next.empty() ? anim().currentState(FaceUpdate::kFaceLayer) : next;
  }
  qv::SkinnedMeshRenderer& faceMesh() { return *findBelow(*her, "Face")->get<qv::SkinnedMeshRenderer>(); }

  qv::test::TestWorld w;
  qv::GameObject* her = nullptr;
};

// A face controller set up as the room sets it up.
inline FaceUpdate& addFace(qv::GameObject& model, float delayWeight) {
  auto& f = model.add<FaceUpdate>();
  f.animations = heroineFaceClips(*model.get<qv::Animator>()->controller());
  f.delayWeight = delayWeight;
  return f;
}

// The real room with a microphone system whose fake devices are given (none: no microphone system at all).
struct TalkRoom {
  explicit TalkRoom(std::optional<std::vector<qv::FakeMicrophone>> devices = qv::HeadlessMicrophoneBackend::defaultDevices()) {
    if (devices)
      world.w.engine.addSystem(std::make_unique<qv::Microphone>(
          world.w.engine, std::make_unique<qv::HeadlessMicrophoneBackend>(std::move(*devices))));
    world.enterRoom();
    world.obj("nirelle").add<SiguienteRecorder>(faces);
  }
  qv::AudioSource& source(const std::string& object) { return world.get<qv::AudioSource>(object); }
  qv::Microphone* mic() { return world.w.engine.system<qv::Microphone>(); }
  // Runs until `seconds` after `since` on the app clock.
  void runUntil(double since, double seconds) {
    while (world.w.engine.time().time < since + seconds) world.step();
  }

  SpineWorld world;
  int faces = 0;  // "Siguiente" messages the heroine heard
};

}  // namespace game::test
