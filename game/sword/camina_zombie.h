// How a zombie of the sword game gets about: a slow, wobbly shuffle towards the heroine that stops a little
// short of her, turning to face her. Part of the zombie template beside `MueveZombie`, which only measures the
// distance; it stands still once the zombie is dead or the time is up, and lets a sword's push play out.
#pragma once
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class Animation;
class Rigidbody;
}  // namespace qv

namespace game {

class CaminaZombie : public qv::Behaviour {
 public:
  struct Clips {
    static constexpr std::string_view Walk = "walk";
  };
  float Velocidad = 1.1f;    // shuffling speed
  float Aceleracion = 4.0f;  // how fast it gets back to it after a push
  float Parada = 1.15f;      // it stops this far from her

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  qv::Rigidbody* body_ = nullptr;
  qv::Animation* anim_ = nullptr;
};

}  // namespace game
