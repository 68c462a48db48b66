// Level registration and the level map's buttons.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "kits/match3/level.h"

namespace qv {
class Engine;
class UiImage;
class UiText;
}  // namespace qv

namespace game {

// One per level, children of one parent in level order: registers its description under its position + 1
// (a number already registered keeps its first description), then takes itself out of the scene.
class Level : public qv::Behaviour {
 public:
  m3::LevelDesc profile;

  void awake() override;
  // Makes the level current and opens its popup ("NotEnoughLifes" with no life left).
  static void LoadLevel(qv::Engine& engine, int level_number);
};

class LevelButton : public qv::Behaviour {
 public:
  int level = 1;
  qv::UiImage* background = nullptr;
  qv::UiText* level_number = nullptr;
  qv::GameObject* stars = nullptr;  // the best-stars display
  std::vector<m3::TargetKind> targets;
  std::string locked_sprite;
  std::vector<std::string> sprites;  // parallel to targets
  std::string locationBackground;    // the map location's board background

  const qv::MessageTable& messages() const override;
  void Initialize();
  bool IsLocked() const;
  void Lock();
  void Unlock();
  void OnClick();
  bool pulsing() const { return pulsing_; }
  void update() override;

 private:
  void inkOnBackground();
  bool pulsing_ = false;
  glm::vec4 colour_{-1.0f};  // the unlocked look, taken at the first Initialize
};

class StarLevelButton : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override;
  void OnClick();
};

}  // namespace game
