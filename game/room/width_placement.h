// Puts a UI element in one of two places depending on how wide its canvas is in canvas units: a narrow screen
// has height to spare and a wide one width, so a pair of buttons can stack on one and sit side by side on the
// other.
#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class Canvas;
}

namespace game {

class WidthPlacement : public qv::Behaviour {
 public:
  struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    // An element stretched between two anchors (a sheet down an edge) gives the second and its size change.
    std::optional<glm::vec2> anchorMax = std::nullopt, size = std::nullopt;
  };

  // --- set in the scene ---
  qv::Ref<qv::Canvas> canvas;
  float wideFrom = 0.0f;  // canvas units of width from which `wide` applies
  Place narrow, wide;

  void start() override;
  void update() override;

  // Puts one on `o`, placed by the width of `canvas`.
  static WidthPlacement& add(qv::GameObject& o, qv::Canvas& canvas, float wideFrom, Place narrow, Place wide);

  // Which place a canvas this many units wide takes.
  const Place& placeFor(float canvasWidth) const { return canvasWidth >= wideFrom ? wide : narrow; }

 private:
  void apply();
};

}  // namespace game
