// A set of named GUI styles: the standard ones every control uses by default, plus custom ones by name.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/gui/gui_style.h"

namespace qv {

class GuiSkin {
 public:
  // The built-in look: light text on dark rounded panels, usable as it is and as a base for the game's skins.
  GuiSkin();

  GuiStyle label, button, box, textArea, textField, toggle, scrollView;
  GuiStyle horizontalScrollbar, horizontalScrollbarThumb, verticalScrollbar, verticalScrollbarThumb;

  // A standard style by its name ("label", "button", ...) or a custom one; null when there is none.
  GuiStyle* find(std::string_view name);
  const GuiStyle* find(std::string_view name) const;
  // Adds or replaces a custom style, named by style.name.
  GuiStyle& add(GuiStyle style);

 private:
  std::map<std::string, GuiStyle, std::less<>> custom_;
};

}  // namespace qv
