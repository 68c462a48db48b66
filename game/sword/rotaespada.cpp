// The spinning sword pickup.
#include "game/sword/rotaespada.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"

namespace game {

void rotaespada::update() {
  qv::Transform& t = gameObject().transform();
  t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(kGrados * time().deltaTime), glm::vec3(0, 0, 1)));
}

}  // namespace game
