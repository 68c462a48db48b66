// Keeps a plane facing the camera as wide as the screen's shape asks, every frame: the camera view's picture
// fills the window at 4:3 and at 21:9 alike, and after the window is resized. A mirrored plane (negative x
// scale) stays mirrored.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class FillsView : public qv::Behaviour {
 public:
  // --- set in the scene ---
  float height = 1.0f;  // the plane's height, world units; its width is this times the screen's aspect

  void start() override { fit(); }
  void lateUpdate() override { fit(); }

 private:
  void fit();
};

}  // namespace game
