// The on-screen stick: a round pad; pressing and dragging on it gives a direction whose length grows from the
// middle to the rim (0..1), and its knob follows the finger. Let go and it springs back to the middle.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_pointer_handler.h"

namespace qv {
class UiRect;
}

namespace game {

class Joystick : public qv::Behaviour, public qv::UiPointerHandler {
 public:
  qv::Ref<qv::UiRect> Pomo;  // the knob, a child of the pad

  // x to the right, y up the screen.
  glm::vec2 valor() const { return valor_; }
  // The stick for a pointer at `at` on a pad covering `area` (screen pixels): the offset from its middle over
  // its radius, no longer than 1.
  static glm::vec2 valorEn(const qv::UiArea& area, glm::vec2 at);

  bool handlesDrag() const override { return true; }
  void onPointerDown(const qv::UiPointerEvent& e) override { mueve(e); }
  void onBeginDrag(const qv::UiPointerEvent& e) override { mueve(e); }
  void onDrag(const qv::UiPointerEvent& e) override { mueve(e); }
  void onEndDrag(const qv::UiPointerEvent&) override { suelta(); }
  void onPointerUp(const qv::UiPointerEvent&) override { suelta(); }
  void onDisable() override { suelta(); }

 private:
  void mueve(const qv::UiPointerEvent& e);
  void suelta();
  glm::vec2 valor_{0.0f};
  float radio_ = 0.0f;  // the pad's radius in its own units, for the knob
};

}  // namespace game
