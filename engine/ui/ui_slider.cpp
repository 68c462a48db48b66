// UI sliders.
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

namespace qv {

UiSlider::UiSlider(const UiSlider& o, int tag)
    : UiSelectable(o, tag),
      onValueChanged(o.onValueChanged),
      direction(o.direction),
      trackColour(o.trackColour),
      fillColour(o.fillColour),
      handleColour(o.handleColour),
      trackTexture(o.trackTexture),
      fillTexture(o.fillTexture),
      handleTexture(o.handleTexture),
      min_(o.min_),
      max_(o.max_),
      value_(o.value_),
      whole_(o.whole_) {}

std::unique_ptr<Component> UiSlider::clone() const { return std::unique_ptr<UiSlider>(new UiSlider(*this, 0)); }

float UiSlider::fit(float v) const {
  // Must come before the clamp, which would let a NaN through.
  if (!std::isfinite(v)) v = min_;
  // The limits may be given in reverse, such as 10 to 0, but std::clamp needs the lower one first.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void UiSlider::setRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = max;
  // Refits through setValue so that listeners hear of a forced change: a value of 8 becomes 5 when
  // the range shrinks to 0 to 5.
  setValue(value_);
}

void UiSlider::setWholeNumbers(bool on) {
  whole_ = on;
  setValue(value_);
}

void UiSlider::setValue(float v) {
  float before = value_;
  value_ = fit(v);
  // Compared after fitting, so with whole numbers a move from 3 to 3.2 stays silent.
  if (value_ != before) onValueChanged.invoke(value_);
}

float UiSlider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  // Also holds for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void UiSlider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

float UiSlider::valueAt(glm::vec2 p, const UiArea& a) const {
  // The fraction along the track: for x 100 and width 200, a pointer at 150 gives 0.25 left to
  // right and 0.75 right to left. A track without size gives the minimum.
  float t = 0.0f;
  switch (direction) {
    case UiSliderDirection::LeftToRight: t = a.width > 0 ? (p.x - a.x) / a.width : 0; break;
    case UiSliderDirection::RightToLeft: t = a.width > 0 ? (a.xMax() - p.x) / a.width : 0; break;
    case UiSliderDirection::BottomToTop: t = a.height > 0 ? (p.y - a.y) / a.height : 0; break;
    case UiSliderDirection::TopToBottom: t = a.height > 0 ? (a.yMax() - p.y) / a.height : 0; break;
  }
  return fit(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void UiSlider::pointerDown(const UiPointerEvent& e) {
  if (usable()) setValue(valueAt(e.position, e.area));
}

void UiSlider::drag(const UiPointerEvent& e) {
  if (usable()) setValue(valueAt(e.position, e.area));
}

}  // namespace qv
