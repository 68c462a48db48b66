// Pointer events on UI elements, for behaviours that react to a press on their object themselves
// (a press effect that shrinks a button, a beat button tapped in time). A behaviour derives from both
// qv::Behaviour and qv::UiPointerHandler; the UI system finds it on the pressed object or its parents.
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_geometry.h"

namespace qv {

struct UiPointerEvent {
  glm::vec2 position{0.0f};       // pixels, y up
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 delta{0.0f};          // movement since the last event of this press
  UiArea area;                    // the receiving element's screen rectangle
};

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void onPointerDown(const UiPointerEvent&) {}
  virtual void onPointerUp(const UiPointerEvent&) {}     // the press that went down on this object ended
  virtual void onPointerClick(const UiPointerEvent&) {}  // ... and ended on it, without a drag
  // Drags go to the nearest handler that wants them; one starting elsewhere cancels this object's click.
  virtual bool handlesDrag() const { return false; }
  virtual void onBeginDrag(const UiPointerEvent&) {}
  virtual void onDrag(const UiPointerEvent&) {}
  virtual void onEndDrag(const UiPointerEvent&) {}
};

}  // namespace qv
