#include "game/jump/jump_rules.h"

namespace game::jump {

int payout(int score) { return score < 702 ? score / 2 : 350; }

float bounceRise(float mass, float gravity, float dt) {
  if (mass <= 0.0f || dt <= 0.0f || gravity <= 0.0f) return 0.0f;
  float v = kBounceForce / mass * dt - gravity * dt;
  float y = 0.0f, top = 0.0f;
  for (int i = 0; i < 100000 && v > 0.0f; ++i) {
    y += v * dt;
    if (y > top) top = y;
    v -= gravity * dt;
  }
  return top;
}

}  // namespace game::jump
