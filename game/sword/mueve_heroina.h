// The heroine's character controller in the sword game: walks where the on-screen stick or the keys point
// (WASD or the arrows, or a game controller's stick and d-pad), turns to face where she goes, jumps
// from the ground, and stands still until the game starts.
//
// She is a dynamic body with her turning frozen: the controller sets her velocity along the ground and leaves
// the vertical to gravity, so zombies and coffins block her and a jump falls back by itself.
#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class Animator;
class Rigidbody;
}  // namespace qv

namespace game {

class Joystick;

class MueveHeroina : public qv::Behaviour {
 public:
  struct States {
    static constexpr std::string_view Idle = "WAIT00";
    static constexpr std::string_view Walk = "WALK00";
  };

  float Velocidad = 3.0f;   // walking speed, units per second
  float Impulso = 5.2f;     // upward speed of a jump
  float Giro = 720.0f;      // degrees per second she turns towards where she walks
  float Limite = 7.5f;      // she stays within this distance of the middle of the graveyard
  qv::Ref<Joystick> Palanca;
  qv::ObjectRef Camara;     // directions are the camera's: up on the stick walks away from it

  // Starts the controls (the start button); until then she stands as she is.
  void Despierta();
  bool Despierto() const { return despierto_; }
  // A jump when her feet are on something; false in the air (or before the start).
  bool Salta();
  bool enSuelo() const;
  // Where she is asked to walk this frame, on the ground plane, length 0..1.
  glm::vec3 direccion() const;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  qv::Rigidbody* body_ = nullptr;
  qv::Animator* anim_ = nullptr;
  bool despierto_ = false;
  glm::vec3 wish_{0.0f};
};

}  // namespace game
