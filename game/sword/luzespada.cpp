// The sword's flickering light.
#include "game/sword/luzespada.h"

#include "engine/core/random.h"
#include "engine/render/light.h"

namespace game {

void luzespada::awake() { light_ = gameObject().get<qv::Light>(); }

void luzespada::update() {
  if (light_) light_->setIntensity(random().range(kMin, kMax));
}

}  // namespace game
