// A UI scroll view: shows part of a larger content element through its own rectangle, which clips it, and
// moves the content when the pointer drags over it. Movement stops at the content's edges (no elasticity).
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_link.h"

namespace qv {

class UiScrollView : public UiComponent {
 public:
  UiScrollView() : UiComponent(UiKind::ScrollView) {}

  UiLink content;  // a descendant with a UiRect, moved by its anchoredPosition
  bool horizontal = true, vertical = true;
  UiEvent<glm::vec2> onValueChanged;  // the new normalized position

  // 0..1 on each axis: x 0 shows the content's left edge, y 1 its top edge (as scroll bars read).
  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 n);
  // Moves the content by a pointer movement in pixels, as a drag does; false when nothing moved.
  bool scrollBy(glm::vec2 pixels);

  std::unique_ptr<Component> clone() const override;

 protected:
  UiScrollView(const UiScrollView& o, int tag);
  void onAttached() override { content.resolve(gameObject()); }

 private:
  struct Geometry;
  bool geometry(Geometry& g) const;
  bool moveContent(glm::vec2 units, const Geometry& g);
};

}  // namespace qv
