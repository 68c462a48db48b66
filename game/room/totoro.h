// The physics toy the room controller tosses when tapped: it knocks on whatever it lands on and puts itself back
// where it started when it falls out of the room.
#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
}

namespace game {

class totoro : public qv::Behaviour {
 public:
  static constexpr float kFloor = -1.0f;  // below this height it has fallen out

  std::shared_ptr<qv::AudioClip> golpe;  // played on every contact
  glm::vec3 pos{0.0f};                    // world position at start
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation at start

  void start() override;
  void update() override;
  void onCollisionEnter(const qv::Collision& collision) override;
};

}  // namespace game
