// The UI components of one object, found in a single pass over its components.
#pragma once
#include <array>

namespace qv {

class Canvas;
class GameObject;
class UiDropdown;
class UiImage;
class UiInputField;
class UiRect;
class UiScrollView;
class UiSelectable;
class UiSlider;
class UiText;

struct UiParts {
  UiRect* rect = nullptr;
  Canvas* canvas = nullptr;
  UiImage* image = nullptr;
  UiText* text = nullptr;
  UiScrollView* scroll = nullptr;
  UiInputField* field = nullptr;
  UiDropdown* dropdown = nullptr;
  UiSlider* slider = nullptr;
  std::array<UiSelectable*, 4> selectables{};
  int selectableCount = 0;
  bool raycastGraphic = false;  // an image or text that takes the pointer

  static UiParts of(const GameObject& obj);
  bool takesPointer() const { return raycastGraphic || selectableCount > 0 || scroll; }
  bool clipsChildren() const;
};

}  // namespace qv
