// Where a UI element sits inside its parent: anchors, pivot, position and size, in canvas units, y up.
//
// The anchors pick a region of the parent (0..1 on each axis); the element's size is that region's size plus
// sizeDelta; anchoredPosition moves the pivot away from the anchor point. The object's transform scale
// (x and y) scales the element and everything under it about the pivot, so a button can shrink when pressed;
// the transform's position and rotation are not used by UI elements.
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_geometry.h"

namespace qv {

class UiRect : public UiComponent {
 public:
  UiRect() : UiComponent(UiKind::Rect) {}

  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  bool clipChildren = false;  // descendants are cut at this element's rectangle (a mask)

  // Fills the parent (anchors at the corners, no margin).
  UiRect& stretch();
  // Anchors and pivot at one point of the parent (0..1), at `position` from it, with a fixed size.
  UiRect& place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

  // The element's rectangle when its parent's rectangle is `parent`, both in the parent's units.
  UiArea areaIn(const UiArea& parent) const;
  // The pivot's point in the same units.
  glm::vec2 pivotIn(const UiArea& parent) const;

  std::unique_ptr<Component> clone() const override;

 protected:
  UiRect(const UiRect& o, int tag);
};

}  // namespace qv
