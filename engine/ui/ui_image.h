// A UI picture: a texture (by name) tinted by a colour, or a plain coloured rectangle, optionally part-filled.
#pragma once
#include <string>

#include "engine/ui/ui_graphic.h"

namespace qv {

enum class UiFill {
  Whole,       // the whole rectangle
  Horizontal,  // fillAmount of the width, from the left (fillOrigin 0) or the right (1)
  Vertical,    // fillAmount of the height, from the bottom (0) or the top (1)
  Radial,      // a pie of fillAmount of a turn, clockwise from the top
};

class UiImage : public UiGraphic {
 public:
  UiImage() : UiGraphic(UiKind::Image) {}
  explicit UiImage(std::string textureName, glm::vec4 tint = glm::vec4(1.0f))
      : UiGraphic(UiKind::Image), texture(std::move(textureName)) {
    colour = tint;
  }

  std::string texture;   // empty: a plain rectangle of the colour
  std::string frame;     // how the desktop frames it: "" stretched, "rounded", "sliced" (a look it knows)
  UiFill fill = UiFill::Whole;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool preserveAspect = false;

  std::unique_ptr<Component> clone() const override;

 protected:
  UiImage(const UiImage& o, int tag);
};

}  // namespace qv
