// How one kind of GUI element looks: font, colours and backgrounds per state, alignment, wrapping, padding.
#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/gui/gui_geometry.h"
#include "engine/gui/text_anchor.h"
#include "engine/gui/text_layout.h"

namespace qv {

// The look of a style in one state. A background texture wins over a background colour.
struct GuiStyleState {
  glm::vec4 textColor{1.0f};
  std::string background;          // texture name; empty: none
  glm::vec4 backgroundColor{0.0f}; // drawn as a filled rectangle when there is no texture and alpha > 0
};

struct GuiEdges {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  GuiRect inset(const GuiRect& r) const {
    return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
  }
};

// The state a control is drawn in.
struct GuiLook {
  bool hover = false;    // the pointer is over it and nothing else is held
  bool active = false;   // held down by the pointer
  bool focused = false;  // has the keyboard
  bool on = false;       // a toggle that is on
};

struct GuiStyle {
  static constexpr int kDefaultFontSize = 14;  // what fontSize 0 means

  std::string name;
  GuiStyleState normal;
  std::optional<GuiStyleState> hover, active, focused, onNormal;  // unset: drawn like normal
  int fontSize = 0;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool clipToRect = false;  // text and content cut at the element's own rectangle
  GuiEdges padding;
  float fixedWidth = 0, fixedHeight = 0;  // 0: not fixed
  float cornerRadius = 0;                 // rounded backgrounds on the desktop

  GuiStyle() = default;
  explicit GuiStyle(std::string n) : name(std::move(n)) {}
  // A style that draws nothing of its own: no background, no padding.
  static GuiStyle none() { return GuiStyle("none"); }

  const GuiStyleState& stateFor(const GuiLook& look) const;
  TextFont font() const { return {static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize), bold}; }
};

}  // namespace qv
