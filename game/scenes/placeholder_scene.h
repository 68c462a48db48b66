// A scene that is not built yet: it says which scene it stands for and the back key leaves it.
// Each one is replaced by the real scene builder as that scene is made.
#pragma once
#include <string>

#include "engine/core/behaviour.h"

namespace game {

class PlaceholderScene : public qv::Behaviour {
 public:
  // `backTo` is the scene the back key loads; empty means the back key quits (the title scene).
  explicit PlaceholderScene(std::string backTo) : backTo_(std::move(backTo)) {}
  void start() override;
  void update() override;

 private:
  std::string backTo_;
};

}  // namespace game
