// Where every UI element is this frame: each canvas's tree walked from its root, giving every active
// element its rectangle in canvas units, its mapping to pixels, its screen rectangle and the clip its masks
// and scroll views impose. Layers come out in drawing order (lowest sort order first).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_parts.h"

namespace qv {

class Canvas;
class GameObject;

// Pixels at the bottom and top of the screen that the scenes' canvases keep clear (an advert banner's strip).
struct UiInsets {
  float bottom = 0, top = 0;
  bool operator==(const UiInsets&) const = default;
};

struct UiPlacement {
  UiArea local;      // the element's rectangle in its parent's units
  UiMapping map;     // the element's units to pixels, its own scale included
  UiArea screen;     // in pixels, y up (for a world canvas: in the canvas's own units)
  UiArea clip;       // the part of the screen its masks let it show in
  Canvas* root = nullptr;
};

struct UiNode {
  GameObject* object = nullptr;
  UiPlacement at;
  UiParts parts;
};

struct UiLayer {
  Canvas* canvas = nullptr;  // the canvas that starts this layer (root, or nested with its own sorting)
  Canvas* root = nullptr;
  int sortOrder = 0;
  uint64_t tie = 0;          // equal sort orders: the canvas made later is on top
  std::vector<UiNode> nodes; // drawing order: parents before children, earlier siblings first
};

class UiLayout {
 public:
  explicit UiLayout(glm::ivec2 screen, UiInsets insets = {}) : screen_(screen), insets_(insets) {}

  std::vector<UiLayer> build(const std::vector<Canvas*>& canvases) const;
  // One element's placement, walking up to its root canvas; empty when it is under no canvas.
  std::optional<UiPlacement> place(const GameObject& obj) const;
  // True when the element would be drawn: active, under enabled canvases all the way up.
  static bool shown(const GameObject& obj);
  // The pixels a root screen canvas lays out in: the whole screen, less the insets unless it ignores them.
  UiArea areaOf(const Canvas& c) const;

 private:
  UiPlacement rootOf(Canvas& c) const;
  static UiPlacement childOf(const UiPlacement& parent, const GameObject& obj, const UiParts& parts);
  void visit(GameObject& obj, const UiPlacement& parent, UiLayer& layer, std::vector<UiLayer>& out) const;

  glm::ivec2 screen_;
  UiInsets insets_;
};

}  // namespace qv
