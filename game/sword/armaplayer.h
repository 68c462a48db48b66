// The heroine's sword in the sword game: a zombie it touches is sent "TakeDamage" (the zombie decides whether
// she was swinging), a coffin it touches clonks.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
}

namespace game {

class armaplayer : public qv::Behaviour {
 public:
  struct Obj {
    static constexpr std::string_view EnemyTag = "Enemy";
    static constexpr std::string_view Coffin = "Ataud";
  };
  static constexpr int kDanio = 20;

  std::shared_ptr<qv::AudioClip> Golpe;  // the sword striking a coffin

  void onTriggerEnter(qv::Collider& other) override;
  void onCollisionEnter(const qv::Collision& c) override;

 private:
  void toca(qv::GameObject& other);
};

}  // namespace game
