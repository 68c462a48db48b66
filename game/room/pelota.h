// A ball the heroine's foot "Pie" kicks away: a light push when the foot enters its trigger, a strong one when
// they collide. Nothing else moves it but physics.
#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace game {

class pelota : public qv::Behaviour {
 public:
  struct Obj {
    static constexpr std::string_view Foot = "Pie";
  };
  static constexpr float kTriggerPush = 8.0f;
  static constexpr float kHitPush = 40.0f;

  void onTriggerEnter(qv::Collider& other) override;
  void onCollisionEnter(const qv::Collision& collision) override;

 private:
  void pushAwayFrom(const glm::vec3& foot, float strength);
};

}  // namespace game
