// The built-in skin and style lookup by name.
#include "engine/gui/gui_skin.h"

#include <array>
#include <utility>

namespace qv {
namespace {

// Fills a skin with ready-made styles and looks styles up by name. The constructor builds the
// standard members from the flat colours below. find() and add() share one name table, so a
// standard name reaches the skin's own member, while other names live in the custom map.
constexpr glm::vec4 kPanel{0.16f, 0.17f, 0.22f, 0.88f};
constexpr glm::vec4 kButton{0.32f, 0.36f, 0.52f, 1.0f};
constexpr glm::vec4 kButtonHover{0.40f, 0.45f, 0.64f, 1.0f};
constexpr glm::vec4 kButtonDown{0.22f, 0.25f, 0.38f, 1.0f};
constexpr glm::vec4 kField{0.08f, 0.09f, 0.12f, 0.92f};
constexpr glm::vec4 kFieldFocus{0.10f, 0.11f, 0.16f, 1.0f};
constexpr glm::vec4 kTrack{0.0f, 0.0f, 0.0f, 0.25f};
constexpr glm::vec4 kThumb{0.75f, 0.78f, 0.88f, 0.8f};

using Member = GuiStyle GuiSkin::*;
// Member pointers let one constant table serve every skin, copies included. Keep the count equal
// to the entries: a spare slot would pair an empty name with a null member pointer.
constexpr std::array<std::pair<std::string_view, Member>, 11> kStandard{{
    {"label", &GuiSkin::label},
    {"button", &GuiSkin::button},
    {"box", &GuiSkin::box},
    {"textArea", &GuiSkin::textArea},
    {"textField", &GuiSkin::textField},
    {"toggle", &GuiSkin::toggle},
    {"scrollView", &GuiSkin::scrollView},
    {"horizontalScrollbar", &GuiSkin::horizontalScrollbar},
    {"horizontalScrollbarThumb", &GuiSkin::horizontalScrollbarThumb},
    {"verticalScrollbar", &GuiSkin::verticalScrollbar},
    {"verticalScrollbarThumb", &GuiSkin::verticalScrollbarThumb},
}};

// Only the normal state gets the colour; states left unset fall back to it in stateFor().
GuiStyle filled(std::string name, glm::vec4 colour, float radius) {
  GuiStyle s(std::move(name));
  s.normal.backgroundColor = colour;
  s.cornerRadius = radius;
  return s;
}

}  // namespace

GuiSkin::GuiSkin() {
  label = GuiStyle("label");
  label.wordWrap = true;
  label.padding = {2, 2, 2, 2};

  button = filled("button", kButton, 6);
  // A state replaces normal as a whole, so it repeats the text colour along with its background.
  button.hover = GuiStyleState{glm::vec4(1.0f), "", kButtonHover};
  button.active = GuiStyleState{glm::vec4(0.9f, 0.9f, 0.9f, 1.0f), "", kButtonDown};
  button.alignment = TextAnchor::MiddleCenter;
  // Order is left, right, top, bottom: a 100 by 30 button leaves 88 by 24 for its content.
  button.padding = {6, 6, 3, 3};

  box = filled("box", kPanel, 8);
  box.alignment = TextAnchor::UpperCenter;
  box.padding = {4, 4, 4, 4};

  textArea = filled("textArea", kField, 4);
  textArea.focused = GuiStyleState{glm::vec4(1.0f), "", kFieldFocus};
  textArea.wordWrap = true;
  textArea.clipToRect = true;
  textArea.padding = {4, 4, 3, 3};
  // Copied once textArea is complete, so the field shares its look; the copied name must then be
  // replaced.
  textField = textArea;
  textField.name = "textField";
  textField.wordWrap = false;

  toggle = GuiStyle("toggle");
  toggle.padding = {18, 2, 2, 2};
  toggle.alignment = TextAnchor::MiddleLeft;

  scrollView = GuiStyle("scrollView");
  horizontalScrollbar = filled("horizontalScrollbar", kTrack, 4);
  horizontalScrollbar.fixedHeight = 15;
  horizontalScrollbarThumb = filled("horizontalScrollbarThumb", kThumb, 4);
  verticalScrollbar = filled("verticalScrollbar", kTrack, 4);
  verticalScrollbar.fixedWidth = 15;
  verticalScrollbarThumb = filled("verticalScrollbarThumb", kThumb, 4);
}

GuiStyle* GuiSkin::find(std::string_view name) {
  for (const auto& [n, member] : kStandard)
    if (n == name) return &(this->*member);
  auto it = custom_.find(name);
  return it == custom_.end() ? nullptr : &it->second;
}

// The cast is sound because the lookup modifies nothing and the result becomes const again.
const GuiStyle* GuiSkin::find(std::string_view name) const { return const_cast<GuiSkin*>(this)->find(name); }

GuiStyle& GuiSkin::add(GuiStyle style) {
  // find() returns custom styles too, so the second test singles out standard members, which are
  // overwritten in place.
  if (GuiStyle* standard = find(style.name); standard && custom_.find(style.name) == custom_.end()) {
    *standard = std::move(style);
    return *standard;
  }
  std::string key = style.name;
  // Map nodes stay put, so the returned reference survives later additions.
  return custom_[key] = std::move(style);
}

}  // namespace qv
