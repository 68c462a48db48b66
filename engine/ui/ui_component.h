// The base of every retained-UI component. Each says what it is with a set of kind bits, so the layout walk
// can sort an object's components with one cast each instead of one per type it looks for.
#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace qv {

namespace UiKind {
enum : uint32_t {
  Rect = 1u << 0,
  Canvas = 1u << 1,
  Graphic = 1u << 2,
  Image = 1u << 3,
  Text = 1u << 4,
  Selectable = 1u << 5,
  Button = 1u << 6,
  Toggle = 1u << 7,
  InputField = 1u << 8,
  Dropdown = 1u << 9,
  Slider = 1u << 10,
  ScrollView = 1u << 11,
  ToggleGroup = 1u << 12,
};
}  // namespace UiKind

class UiComponent : public Component {
 public:
  uint32_t uiKind() const { return kind_; }
  bool is(uint32_t kind) const { return (kind_ & kind) == kind; }

 protected:
  explicit UiComponent(uint32_t kind) : kind_(kind) {}
  UiComponent(const UiComponent& o, int tag) : Component(o, tag), kind_(o.kind_) {}

 private:
  uint32_t kind_;
};

}  // namespace qv
