// Selectable state and looks.
#include "engine/ui/ui_selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace qv {

// The pointer flags are not copied, so a clone made in mid-press starts unpressed and unhovered.
UiSelectable::UiSelectable(const UiSelectable& o, int tag)
    : UiComponent(o, tag),
      interactable(o.interactable),
      colours(o.colours),
      textures(o.textures),
      targetGraphic(o.targetGraphic.forClone(o.gameObject())) {}

void UiSelectable::onAttached() { targetGraphic.resolve(gameObject()); }

// Runs on showing as well as hiding, so an element hidden in mid-press does not come back looking
// pressed.
void UiSelectable::onActiveChanged(bool) { pointerDown_ = pointerInside_ = hovered_ = false; }

UiGraphic* UiSelectable::target() const {
  if (targetGraphic.get()) return targetGraphic.component<UiGraphic>();
  return gameObject().get<UiGraphic>();
}

bool UiSelectable::usable() const { return interactable && gameObject().activeInHierarchy(); }

UiSelectState UiSelectable::state() const {
  if (!interactable) return UiSelectState::Disabled;
  // Both flags are needed: sliding off with the button held gives Normal, as hover counts only
  // while the pointer is up, and sliding back gives Pressed again.
  if (pointerDown_ && pointerInside_) return UiSelectState::Pressed;
  if (hovered_ && !pointerDown_) return UiSelectState::Highlighted;
  return UiSelectState::Normal;
}

glm::vec4 UiSelectable::tint() const {
  switch (state()) {
    case UiSelectState::Disabled: return colours.disabled;
    case UiSelectState::Pressed: return colours.pressed;
    case UiSelectState::Highlighted: return colours.highlighted;
    default: return colours.normal;
  }
}

const std::string& UiSelectable::swapTexture() const {
  // Static because a reference is returned. Normal has no swap texture, so it yields this empty
  // string.
  static const std::string none;
  switch (state()) {
    case UiSelectState::Disabled: return textures.disabled;
    case UiSelectState::Pressed: return textures.pressed;
    case UiSelectState::Highlighted: return textures.highlighted;
    default: return none;
  }
}

}  // namespace qv
