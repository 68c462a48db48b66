// The resolution the 3D of a frame is drawn at, against the window's: on a software rasteriser the cost of a
// frame grows with the pixels it shades, so when frames take longer than a target the 3D is drawn smaller and
// scaled up to the window (the UI stays at the window's own resolution), and drawn larger again once there is
// room. Fixed instead when the player or a test asks for one scale.
//
// This is the bookkeeping only (no GL and no clock): the renderer hands in how long each frame kept the
// machine busy (without the frame cap's sleep) and reads the scale to draw the next one at.
#pragma once
#include <cstddef>
#include <vector>

namespace qv {

class DynamicResolution {
 public:
  static constexpr double kMinScale = 0.5;   // a quarter of the pixels: softer than this no longer looks kept
  static constexpr double kStep = 0.0625;    // scales are multiples of this (a change rebuilds the targets)
  static constexpr size_t kWindow = 20;      // frames whose median decides a change

  // Follows frame times toward `targetMs` between kMinScale and 1.
  void follow(double targetMs);
  // Always this scale (clamped to kMinScale..1).
  void fix(double scale);
  bool following() const { return following_; }
  double targetMs() const { return targetMs_; }

  // One frame's busy time in milliseconds. Answers whether the scale changed.
  bool frame(double busyMs);
  double scale() const { return scale_; }
  // The size to draw at for a window of `width` x `height` pixels: at least one pixel each way.
  static int scaled(int pixels, double scale);

 private:
  static double quantised(double scale);

  bool following_ = false;
  double targetMs_ = 12.5;
  double scale_ = 1.0;
  std::vector<double> window_;
};

}  // namespace qv
