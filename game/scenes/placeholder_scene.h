// A scene that is not built yet: it shows which scene it stands for and the back key leaves it.
// Each one is replaced by the real scene builder as that scene is made.
#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace game {

class PlaceholderScene : public qv::Behaviour {
 public:
  // `backTo` is the scene the back key loads; empty means the back key quits. `handlesBack` false leaves the
  // back key to another behaviour of the scene.
  explicit PlaceholderScene(std::string backTo, bool handlesBack = true)
      : backTo_(std::move(backTo)), handlesBack_(handlesBack) {}
  void start() override;
  void update() override;

  // A stand-in scene: a card with the scene's name and the behaviour.
  static qv::SceneBuilder builder(std::string backTo);

 private:
  static void card(qv::Scene& scene, const std::string& hint);

  std::string backTo_;
  bool handlesBack_;
};

}  // namespace game
