// The small dragon companion: it wanders between its home spot and a second one, and a tap on it makes it hop
// back and flinch, then run, then settle back to waiting, one clip change every check.
#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class Animation;
}

namespace game {

class IADragonpeq : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view CambiaPos = "CambiaPos";
  };
  static constexpr std::string_view kWait = "sj001_wait";
  static constexpr std::string_view kRun = "sj001_run";
  static constexpr std::string_view kHurt = "sj001_hurt";
  static constexpr float kCheckSeconds = 1.5f;
  static constexpr float kRayLength = 20.0f;
  static constexpr double kFirstMove = 20.0, kMoveEvery = 30.0;

  // --- set in the scene ---
  qv::ObjectRef posdragon2;  // the second spot; may be empty

  // --- state ---
  glm::vec3 posini{0.0f};
  glm::vec3 posdestino{0.0f};
  float ttick = 0.0f;  // the last clip check, seconds since the app started
  qv::Animation* anim = nullptr;
  bool tocado = false;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void CambiaPos();

 private:
  void checkClips();
  void tapped();
};

}  // namespace game
