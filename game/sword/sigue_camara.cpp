// The sword game's camera.
#include "game/sword/sigue_camara.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace game {

void SigueCamara::start() { place(1.0f); }

void SigueCamara::lateUpdate() { place(1.0f - std::exp(-Suavidad * time().deltaTime)); }

void SigueCamara::place(float blend) {
  qv::GameObject* her = Objetivo.get();
  if (!her) return;
  glm::vec3 feet = her->transform().position();
  feet.y = std::min(feet.y, 0.6f);  // a jump does not toss the view about
  qv::Transform& t = gameObject().transform();
  t.setPosition(glm::mix(t.position(), feet + Distancia, blend));
  t.lookAt(feet + glm::vec3(0, 0.9f, 0));
}

}  // namespace game
