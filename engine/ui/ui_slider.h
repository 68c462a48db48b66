// A UI slider: a value between a minimum and a maximum, set by pressing or dragging along its track.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace qv {

enum class UiSliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UiSlider : public UiSelectable {
 public:
  UiSlider() : UiSelectable(UiKind::Slider) {}

  UiEvent<float> onValueChanged;

  // How it is drawn: a track, the filled part up to the value, and a square handle.
  UiSliderDirection direction = UiSliderDirection::LeftToRight;
  glm::vec4 trackColour{0.0f, 0.0f, 0.0f, 0.25f};
  glm::vec4 fillColour{0.45f, 0.62f, 1.0f, 1.0f};
  glm::vec4 handleColour{1.0f};
  std::string trackTexture, fillTexture, handleTexture;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);  // the value is kept inside
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);

  float value() const { return value_; }
  void setValue(float v);  // clamped (and rounded for whole numbers); tells onValueChanged when it changed
  void setValueWithoutNotify(float v) { value_ = fit(v); }
  float normalizedValue() const;
  void setNormalizedValue(float t);

  // The value under a pointer at `pixel` for a slider drawn over `area`.
  float valueAt(glm::vec2 pixel, const UiArea& area) const;

  void pointerDown(const UiPointerEvent& e) override;
  bool handlesDrag() const override { return true; }
  void drag(const UiPointerEvent& e) override;
  std::unique_ptr<Component> clone() const override;

 protected:
  UiSlider(const UiSlider& o, int tag);

 private:
  float fit(float v) const;

  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace qv
