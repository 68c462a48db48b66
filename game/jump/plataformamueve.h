// A platform that slides to and fro along its own x, 3 each side of where it was switched on.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace game {

class plataformamueve : public qv::Behaviour {
 public:
  static constexpr float kReach = 3.0f;
  glm::vec3 pos_ini{0.0f};
  bool inv = false;   // moving toward -x
  float vel = 2.0f;   // speed; drawn at its start

  void start() override;
  void update() override;
};

// A bird that flies toward -x along its own axis, flapping, and goes once past the left side.
class pajarovuela : public qv::Behaviour {
 public:
  static constexpr float kGone = -7.0f;
  float vel = 3.0f;
  qv::ObjectRef AlaIzquierda, AlaDerecha;  // wings, flapped while it flies

  void start() override;
  void update() override;

 private:
  bool leaving_ = false;
};

// Spins its object about `upVec` (its own axes).
class Rotator : public qv::Behaviour {
 public:
  float rotationSpeed = 55.0f;  // degrees per second
  float direction = 1.0f;
  glm::vec3 upVec{0.0f, 1.0f, 0.0f};

  void update() override;
};

}  // namespace game
