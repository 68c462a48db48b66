// The jumping character: it bounces on every contact, is steered sideways by the device's tilt (the
// accelerometer's x; on the desktop also the arrow keys, A and D, and a game controller's stick, which the
// desktop feeds in as the tilt), stays within x = -6 .. 6, and jumps on a tap while it stands.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class Animator;
class AudioClip;
class Rigidbody;
}  // namespace qv

namespace game {

class Playermovement : public qv::Behaviour {
 public:
  static constexpr std::string_view kSalta = "Salta";       // animator state: springing up
  static constexpr std::string_view kAterriza = "Aterriza"; // animator state: arms out, coming down
  static constexpr float kFade = 0.2f;                      // of the state's length

  // --- set in the scene ---
  float movementSpeed = 5.0f;
  std::shared_ptr<qv::AudioClip> Salta;
  qv::Animator* anim = nullptr;  // taken from the object when not set

  // --- state ---
  bool isGrounded = false;
  int Movi = 0;  // 0 resting, 1 rising, 2 falling

  void awake() override;
  void update() override;
  void onCollisionEnter(const qv::Collision& c) override;

  void Jump();
  // The sideways tilt this frame: the accelerometer's x, plus one to the left or right for each held key.
  float tilt() const;

 private:
  qv::Rigidbody* body() const;
};

}  // namespace game
