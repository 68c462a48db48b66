// What UI images and texts share: a colour, whether the pointer can hit them, and a fade alpha.
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_component.h"

namespace qv {

class UiGraphic : public UiComponent {
 public:
  glm::vec4 colour{1.0f};
  bool raycastTarget = true;  // takes the pointer (and so blocks what lies under it)

  // A fade multiplied into the colour's alpha when drawn, kept apart from the colour so a toggle can show
  // and hide its check mark without touching the colour the scene gave it.
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }

 protected:
  explicit UiGraphic(uint32_t kind) : UiComponent(kind | UiKind::Graphic) {}
  UiGraphic(const UiGraphic& o, int tag)
      : UiComponent(o, tag), colour(o.colour), raycastTarget(o.raycastTarget), alpha_(o.alpha_) {}

 private:
  float alpha_ = 1.0f;
};

}  // namespace qv
