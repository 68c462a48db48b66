// The spin wheel's draw and its running light.
#include "kits/match3/wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace m3 {

// Draws a sector at random in proportion to its weight and runs a light round to it. Spin fixes
// the winner before the light moves; update then only adds up time and asks lightAt where the
// light belongs, so the frame rate cannot change the result. After landing, Reset must be called
// before another Spin.
int pickByWeight(const std::vector<float>& weights, float r) {
  float total = 0;
  int last = -1;
  for (size_t i = 0; i < weights.size(); ++i)
    if (weights[i] > 0) {
      total += weights[i];
      last = static_cast<int>(i);
    }
  if (last < 0) return -1;
  float at = std::clamp(r, 0.0f, 1.0f) * total;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    // Weights 1, 0, 3 with r = 0.5 give at = 2: the first sector takes 1 off, the second is
    // skipped, and 1 < 3 picks index 2.
    if (at < weights[i]) return static_cast<int>(i);
    at -= weights[i];
  }
  return last;  // r = 1 lands in the last sector that can win
}

const qv::MessageTable& SpinWheel::messages() const {
  static const auto table = qv::MessageTable::make<SpinWheel>({
      {"Spin", &SpinWheel::SpinMessage},
      {"Reset", &SpinWheel::Reset},
  });
  return table;
}

void SpinWheel::awake() { light(lit_); }

int SpinWheel::lightAt(float t, float seconds, int turns, int n, int from, int to) {
  if (n <= 0) return 0;
  // Adding n keeps the remainder from being negative: from 6 to 1 of 8 is 3 steps, 19 with two
  // full turns.
  int steps = std::max(turns, 0) * n + ((to - from) % n + n) % n;
  float x = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
  float eased = 1 - (1 - x) * (1 - x) * (1 - x);  // fast at first, slowing to a stop
  // The small addition keeps rounding from losing a step.
  int done = std::min(steps, static_cast<int>(std::floor(eased * static_cast<float>(steps) + 1e-4f)));
  return (from + done) % n;
}

bool SpinWheel::Spin() {
  if (spinning_ || landed_ >= 0) return false;
  int pick = pickByWeight(weights, random().value());
  if (pick < 0) return false;
  target_ = pick;
  from_ = lit_;
  elapsed_ = 0;
  spinning_ = true;
  log("match-three: wheel spins");
  return true;
}

// The light stays where it is, and the next spin starts there.
void SpinWheel::Reset() {
  spinning_ = false;
  landed_ = -1;
  target_ = -1;
  elapsed_ = 0;
  light(lit_);
}

void SpinWheel::update() {
  if (!spinning_) return;
  elapsed_ += time().deltaTime;
  int n = static_cast<int>(weights.size());
  light(lightAt(elapsed_, seconds, turns, n, from_, target_));
  if (elapsed_ < seconds) return;
  // The state is final before onLanded runs, so a handler may call Reset.
  spinning_ = false;
  landed_ = target_;
  light(landed_);
  log("match-three: wheel stops on " + std::to_string(landed_));
  onLanded.invoke(landed_);
}

void SpinWheel::light(int sector) {
  lit_ = sector;
  for (size_t i = 0; i < sectorLights.size(); ++i)
    if (sectorLights[i]) sectorLights[i]->setActive(static_cast<int>(i) == sector);
}

}  // namespace m3
