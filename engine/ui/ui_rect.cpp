// Anchored placement.
#include "engine/ui/ui_rect.h"

namespace qv {

// Computes an element's rectangle from its parent's, using anchors, pivot, offset and size, and
// copies those settings when cloned.
UiRect::UiRect(const UiRect& o, int tag)
    : UiComponent(o, tag),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      pivot(o.pivot),
      anchoredPosition(o.anchoredPosition),
      sizeDelta(o.sizeDelta),
      clipChildren(o.clipChildren) {}

// The copying constructor is protected, so std::make_unique could not call it.
std::unique_ptr<Component> UiRect::clone() const { return std::unique_ptr<UiRect>(new UiRect(*this, 0)); }

UiRect& UiRect::stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
  return *this;
}

UiRect& UiRect::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  // Sharing one point makes the element hug it: anchor (1, 1) puts its top right corner at the
  // parent's, before the offset.
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

UiArea UiRect::areaIn(const UiArea& parent) const {
  glm::vec2 lo = parent.min() + anchorMin * parent.size();
  glm::vec2 hi = parent.min() + anchorMax * parent.size();
  glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));  // a negative size shows nothing
  // In a parent 400 wide with anchors and pivot 0.5, offset 10 and size 100, the pivot lands at
  // 210 and the left edge at 160.
  glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  glm::vec2 min = pivotAt - pivot * size;
  return {min.x, min.y, size.x, size.y};
}

glm::vec2 UiRect::pivotIn(const UiArea& parent) const {
  glm::vec2 lo = parent.min() + anchorMin * parent.size();
  glm::vec2 hi = parent.min() + anchorMax * parent.size();
  // Must stay the same formula as in areaIn, or scaling would use a point other than the element's
  // pivot.
  return lo + (hi - lo) * pivot + anchoredPosition;
}

}  // namespace qv
