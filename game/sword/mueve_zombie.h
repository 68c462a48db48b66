// A zombie of the sword game: measures how far the heroine is, swings at her every half second while she is
// close, takes the sword's hits (only while she is attacking), is pushed back and scores for her, and on the
// fifth hit dies: a squeak, a rise into the sky, gone after four seconds.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class Animation;
class AudioClip;
class Collider;
class Rigidbody;
class Transform;
}  // namespace qv

namespace game {

class MueveZombie : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view TakeDamage = "TakeDamage";
    static constexpr std::string_view GuardaArma = "GuardaArma";
  };
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
  };
  struct Clips {
    static constexpr std::string_view Attack = "attack";
    static constexpr std::string_view GetHit = "gethit";
    static constexpr std::string_view Die = "die";
  };
  static constexpr std::string_view kArmaTag = "ArmaEnemiga";
  static constexpr float kEmpuje = 80.0f;     // the push of a sword hit
  static constexpr float kCerca = 1.5f;       // in range below this distance ...
  static constexpr float kLejos = 1.7f;       // ... and out of it above this one
  static constexpr float kArmaDura = 0.45f;   // the weapon reaches for this long after a swing starts

  qv::Transform* player = nullptr;
  qv::Rigidbody* rbody = nullptr;
  qv::Animation* anim = nullptr;
  bool playerInRange = false;
  float timer = 0.0f;
  float timeBetweenAttacks = 0.5f;
  std::shared_ptr<qv::AudioClip> SAtaque, sMuere;
  float distancia = 0.0f;
  int currentHealth = 100;
  bool isDead = false;
  // The weapon's collider (tagged "ArmaEnemiga", found below the zombie when not set): it reaches out only
  // during a swing, so each swing is a new touch.
  qv::Ref<qv::Collider> Arma;

  const qv::MessageTable& messages() const override;

  void TakeDamage(int amount);
  void GuardaArma();

  void awake() override;
  void update() override;

 private:
  void attack();
  void die();
};

}  // namespace game
