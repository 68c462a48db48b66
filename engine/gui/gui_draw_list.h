// What the GUI's paint pass recorded, in drawing order, for the desktop backend to draw (tests read it too).
// Everything is in screen pixels, y down from the top-left, after the GUI matrix.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/gui_geometry.h"
#include "engine/gui/text_anchor.h"

namespace qv {

enum class GuiDrawKind {
  Fill,     // a filled (maybe rounded) rectangle
  Texture,  // a texture stretched over the rectangle, tinted by the colour
  Text,     // laid-out lines of text
  Caret,    // the text cursor of the focused text control
};

struct GuiTextRun {
  std::string text;
  glm::vec2 position{0.0f};  // top-left of the line
  float width = 0.0f;
};

struct GuiDrawCommand {
  GuiDrawKind kind = GuiDrawKind::Fill;
  GuiRect rect;
  GuiRect clip;               // nothing outside it is drawn
  glm::vec4 colour{1.0f};
  float cornerRadius = 0.0f;
  std::string texture;        // Texture
  std::string text;           // Text: the whole text, as given
  std::vector<GuiTextRun> lines;
  float fontSize = 0.0f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiDrawList {
  std::vector<GuiDrawCommand> commands;

  void clear() { commands.clear(); }
  // The first text command whose text equals `text` (tests and pixel probes); null when none.
  const GuiDrawCommand* findText(std::string_view text) const {
    for (const auto& c : commands)
      if (c.kind == GuiDrawKind::Text && c.text == text) return &c;
    return nullptr;
  }
  size_t count(GuiDrawKind kind) const {
    size_t n = 0;
    for (const auto& c : commands) n += c.kind == kind;
    return n;
  }
};

}  // namespace qv
