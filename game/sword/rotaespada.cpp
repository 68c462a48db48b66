// The spinning sword pickup.
#include "game/sword/rotaespada.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "game/sword/chanentrena.h"

namespace game {

// Spins the pickup: awake() looks the heroine up once, and update() waits while her Jugando is
// false; with no heroine found it turns at once.
void rotaespada::awake() {
  if (qv::GameObject* her = find(chanentrena::Obj::Heroine)) heroine_ = qv::Ref<chanentrena>(her->get<chanentrena>());
}

void rotaespada::update() {
  if (chanentrena* her = heroine_.get(); her && !her->Jugando) return;  // still until the game starts
  qv::Transform& t = gameObject().transform();
  // Multiplied on the right, so the turn is about the sword's own z however it lies.
  t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(kGrados * time().deltaTime), glm::vec3(0, 0, 1)));
}

}  // namespace game
