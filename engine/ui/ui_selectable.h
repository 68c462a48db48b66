// What every interactive UI element shares: the interactable flag and the look of its target graphic in
// each state (normal, highlighted, pressed, disabled), as a colour tint and an optional texture swap.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_link.h"
#include "engine/ui/ui_pointer_handler.h"

namespace qv {

class UiGraphic;
class UiSystem;

struct UiColours {
  glm::vec4 normal{1.0f};
  glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

struct UiTextureSwap {  // empty: keep the graphic's own texture
  std::string highlighted, pressed, disabled;
};

enum class UiSelectState { Normal, Highlighted, Pressed, Disabled };

class UiSelectable : public UiComponent {
 public:
  bool interactable = true;
  UiColours colours;
  UiTextureSwap textures;
  UiLink targetGraphic;  // unset: the image or text on this element's own object

  UiGraphic* target() const;
  UiSelectState state() const;
  glm::vec4 tint() const;                 // the colour of the current state
  const std::string& swapTexture() const; // the texture of the current state, empty for none
  bool usable() const;                    // active in the hierarchy and interactable

  // --- driven by the UI system ---
  void setPointer(bool down, bool inside) { pointerDown_ = down, pointerInside_ = inside; }
  void setHovered(bool on) { hovered_ = on; }
  virtual void pointerDown(const UiPointerEvent&) {}
  virtual void pointerClick(UiSystem&) {}
  virtual bool handlesDrag() const { return false; }
  virtual void drag(const UiPointerEvent&) {}

 protected:
  explicit UiSelectable(uint32_t kind) : UiComponent(kind | UiKind::Selectable) {}
  UiSelectable(const UiSelectable& o, int tag);
  void onAttached() override;
  void onActiveChanged(bool activeNow) override;

 private:
  bool pointerDown_ = false, pointerInside_ = false, hovered_ = false;
};

}  // namespace qv
