// The kitchen's tray: dragged sideways with the pointer, it carries the foods past the heroine. The pointer
// moves it by its distance over half the screen's dpi, and it stops at its limits.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace game {

class bandejacocina : public qv::Behaviour {
 public:
  static constexpr float kStartDrag = 10.0f;  // pixels of sideways movement before a press becomes a drag
  static constexpr float kRest = 4.9f;        // the scroll's limit after a release, in tray units
  static constexpr float kLimit = 5.0f;       // how far the tray goes while dragged, world x
  static constexpr float kFallbackDpi = 96.0f;

  bool isDragging = false;
  glm::vec2 startTouch{0.0f};      // pixels
  glm::vec2 scrollPosition{0.0f};  // pixels; only x is used

  void update() override;

  // Pixels per tray unit: half the screen's dpi. A screen that reports no dpi (0, or nonsense) counts as a
  // standard one, so the tray's position never becomes a division by zero.
  float unitPixels() const;
  // The pointer's press is, or its release was, a drag: a release that ends it is not a tap on a food.
  bool arrastrando() const { return isDragging || endedDrag_; }

 private:
  bool endedDrag_ = false;
};

}  // namespace game
