// The engine's clocks, read by behaviours and routines; only the frame loop writes them.
#pragma once
#include <cstdint>

namespace qv {

struct Time {
  double time = 0.0;                  // scaled seconds since the app started
  double timeSinceLevelLoad = 0.0;    // scaled seconds since the current scene loaded
  double realtimeSinceStartup = 0.0;  // real seconds since the app started
  float deltaTime = 0.0f;             // scaled length of this frame
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  uint64_t frameCount = 0;            // frames run since the app started

  // Whole seconds since the scene loaded: the beat of the needs clocks and polling schedules.
  int wholeSecondsSinceLevelLoad() const { return static_cast<int>(timeSinceLevelLoad + 1e-9); }
};

}  // namespace qv
