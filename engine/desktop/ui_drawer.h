// Draws the retained UI's draw list onto a 2D list, in screen pixels: pictures (stretched, rounded with a soft
// shadow, part-filled, aspect-kept), texts through the real font, carets that blink, dropdown arrows.
// Nothing here touches GL: textures arrive as ids through the lookup, so tests can read the list it makes.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/desktop/text_painter.h"
#include "engine/ui/ui_draw_list.h"

namespace qv {

class Texture;

// A texture name resolved for drawing: the id the list carries and the pixels (for aspect ratios and probes).
struct DrawTexture {
  ImTextureID id = nullptr;
  std::shared_ptr<const Texture> texture;
};
using DrawTextureLookup = std::function<DrawTexture(std::string_view name)>;

// A rectangle in screen pixels, y down.
struct ScreenBox {
  glm::vec2 lo{0.0f}, hi{0.0f};
  bool empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
  bool holds(const ScreenBox& b) const { return b.lo.x >= lo.x && b.lo.y >= lo.y && b.hi.x <= hi.x && b.hi.y <= hi.y; }
  ScreenBox meet(const ScreenBox& b) const { return {glm::max(lo, b.lo), glm::min(hi, b.hi)}; }
  float area() const { return empty() ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y); }
};

// Which of the overlay's batches a draw takes: the immediate-mode GUI is drawn between the scenes' canvases and
// the ones at Canvas::kOverlaySortOrder or above (the adverts).
enum class UiDrawPart { All, UnderGui, OverGui };

// One overlay item as it is to be drawn: where it can put pixels, and how it shows: whole, as a veil drawn in
// bands round the opaque panel over it (`hole`), or not at all under a later opaque panel.
struct UiPlannedItem {
  enum class Shown : uint8_t { Whole, AroundHole, Hidden };
  const UiDrawItem* item = nullptr;
  ScreenBox mask, reach;  // its clip on screen; where it can put pixels (its rectangle grown for a shadow, its text)
  ScreenBox hole;
  Shown shown = Shown::Whole;
  bool overGui = false;  // from a canvas drawn over the immediate-mode GUI
};

class UiDrawer {
 public:
  UiDrawer(const TextPainter& text, DrawTextureLookup textures) : text_(text), textures_(std::move(textures)) {}

  // The overlay batches of `ui` (world canvases are drawn apart) onto `list`, for a screen of `size` pixels.
  // `seconds` drives the caret's blink.
  void draw(const UiDrawList& ui, ImDrawList& list, glm::vec2 size, double seconds,
            UiDrawPart part = UiDrawPart::All) const;
  static bool inPart(const UiDrawBatch& batch, UiDrawPart part);
  // The same in two steps: what each item of the part will draw and where, in drawing order; then the planned
  // items of `part` onto `list`, but for the ones `leaveOut` marks (drawn elsewhere: see GlRenderBackend's
  // layer).
  static std::vector<UiPlannedItem> plan(const UiDrawList& ui, glm::vec2 size, UiDrawPart part);
  void draw(const std::vector<UiPlannedItem>& plan, ImDrawList& list, glm::vec2 size, double seconds,
            const std::vector<uint8_t>* leaveOut = nullptr, UiDrawPart part = UiDrawPart::All) const;
  // One world canvas batch, unclipped, in its own units with y flipped (x, -y): draw the list through the
  // canvas's world matrix times a y flip.
  void drawWorld(const UiDrawBatch& batch, ImDrawList& list) const;

  // Where the overlay's plain opaque panels surely cover what is under them (their rounded corners left out),
  // largest first: the 3D there is hidden by the UI.
  static std::vector<ScreenBox> opaqueAreas(const UiDrawList& ui, glm::vec2 size);

  // The corner radius a "rounded" frame gets for a rectangle of this size.
  static float cornerRadius(glm::vec2 size);
  // How far past its rectangle and its lines of text an item of this font size may put pixels: a raised
  // panel's shadow, a caption's shadow and anti-aliased fringe.
  static float reachMargin(float fontSize) { return 4.0f + fontSize * 0.3f; }

 private:
  // Layout coordinates (y up) to the list's (y down), flipped about the screen's height.
  struct Space {
    float height;
    glm::vec2 toScreen(glm::vec2 p) const { return {p.x, height - p.y}; }
  };
  void item(const UiDrawItem& it, ImDrawList& list, const Space& space, double seconds) const;
  void image(const UiDrawItem& it, ImDrawList& list, const Space& space) const;
  void text(const UiDrawItem& it, ImDrawList& list, const Space& space) const;
  void radial(ImDrawList& list, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, float amount, ImU32 col) const;

  const TextPainter& text_;
  DrawTextureLookup textures_;
};

ImU32 toImColour(const glm::vec4& c);

}  // namespace qv
