// What the retained UI looks like this frame, batch by batch in drawing order, for the desktop backend to
// draw (tests and pixel probes read it too). Overlay batches are in screen pixels with y up from the
// bottom-left; a world canvas's batch is in the canvas's own units, placed by its world matrix.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/text_anchor.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_image.h"

namespace qv {

class Canvas;
class GameObject;

enum class UiDrawKind {
  Image,  // a rectangle: a texture tinted by the colour, or the plain colour
  Text,   // laid-out lines
  Caret,  // the text cursor of the focused input field
};

struct UiTextLine {
  std::string text;
  glm::vec2 topLeft{0.0f};  // the line's top-left corner
  float width = 0.0f;
};

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  const GameObject* source = nullptr;  // the element that made it
  UiArea rect;
  UiArea clip;                         // nothing outside it is drawn
  glm::vec4 colour{1.0f};
  // Image
  std::string texture;
  std::string frame;
  UiFill fill = UiFill::Whole;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool preserveAspect = false;
  // Text
  std::string text;
  std::vector<UiTextLine> lines;
  float fontSize = 0.0f;  // pixels
  bool bold = false, italic = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct UiDrawBatch {
  const Canvas* canvas = nullptr;
  int sortOrder = 0;
  bool world = false;
  glm::mat4 worldMatrix{1.0f};  // world canvases: canvas units to world space
  std::vector<UiDrawItem> items;
};

struct UiDrawList {
  std::vector<UiDrawBatch> batches;

  // The first text item showing exactly `text`; null when none.
  const UiDrawItem* findText(std::string_view text) const;
  // The first item of a kind made by an element; null when none.
  const UiDrawItem* find(const GameObject& source, UiDrawKind kind) const;
  size_t size() const;
};

}  // namespace qv
