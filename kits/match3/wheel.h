// The spin wheel: sectors round a disc and a light that runs from sector to sector, slows down and stops on
// the sector drawn by weight; whoever owns the wheel grants what that sector holds (`onLanded`). One spin per
// showing: `Reset` makes it ready again.
#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace m3 {

// The sector a draw `r` in [0, 1] falls in when each sector's share of the range is its weight (weights at or
// below 0 never win); -1 when no weight is above 0.
int pickByWeight(const std::vector<float>& weights, float r);

class SpinWheel : public qv::Behaviour {
 public:
  std::vector<float> weights;                 // one per sector, in ring order
  std::vector<qv::GameObject*> sectorLights;  // each sector's light, shown while the runner is on it
  float seconds = 3.0f;                       // how long a spin runs
  int turns = 2;                              // full turns before the last one
  qv::UiEvent<int> onLanded;                  // the sector it stopped on

  const qv::MessageTable& messages() const override;
  void awake() override;
  void update() override;

  // Draws the sector and starts the light; false (nothing happens) while it runs, once it has landed, or
  // with no sector that can win.
  bool Spin();
  void Reset();
  bool spinning() const { return spinning_; }
  int landed() const { return landed_; }  // -1 until it has stopped
  int lit() const { return lit_; }
  // The sector the light is on after `t` seconds of a spin from `from` to `to` round `n` sectors.
  static int lightAt(float t, float seconds, int turns, int n, int from, int to);

 private:
  void light(int sector);
  void SpinMessage() { Spin(); }
  int from_ = 0, target_ = -1, landed_ = -1, lit_ = 0;
  float elapsed_ = 0;
  bool spinning_ = false;
};

}  // namespace m3
