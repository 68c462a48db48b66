// Draws the immediate-mode GUI's paint-pass draw list onto a 2D list (pixels, y down, as the GUI records).
#pragma once
#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/desktop/text_painter.h"
#include "engine/desktop/ui_drawer.h"
#include "engine/gui/gui_draw_list.h"

namespace qv {

class GuiDrawer {
 public:
  GuiDrawer(const TextPainter& text, DrawTextureLookup textures) : text_(text), textures_(std::move(textures)) {}

  void draw(const GuiDrawList& gui, ImDrawList& list, glm::vec2 size, double seconds) const;

 private:
  void command(const GuiDrawCommand& c, ImDrawList& list, double seconds) const;

  const TextPainter& text_;
  DrawTextureLookup textures_;
};

// The screen overlay's retained-UI items in drawing order: the scenes' canvases, then the canvases drawn over
// the GUI (the adverts, the store's notice), each part planned on its own (see UiDrawer::plan).
std::vector<UiPlannedItem> planScreenOverlay(const UiDrawList& canvases, glm::vec2 size);
// The whole screen overlay in its order: the scenes' canvases, the GUI over them, then the canvases over the
// GUI; the planned items `leaveOut` marks are left out (they are in the settled layer).
void drawScreenOverlay(const UiDrawer& ui, const std::vector<UiPlannedItem>& canvases, const GuiDrawer& gui,
                       const GuiDrawList* controls, ImDrawList& list, glm::vec2 size, double seconds,
                       const std::vector<uint8_t>* leaveOut = nullptr);

}  // namespace qv
