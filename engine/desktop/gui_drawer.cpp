// Immediate-mode GUI drawing.
#include "engine/desktop/gui_drawer.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Replays recorded GUI commands into an ImGui draw list and sandwiches them between two parts of
// the retained UI. The plan holds the under-GUI items first and the over-GUI items after them; the
// overlay draw hands that same list to the UI drawer twice, once for each part, with the GUI in
// between. Later calls paint over earlier ones, so this order is the stacking order.
std::vector<UiPlannedItem> planScreenOverlay(const UiDrawList& canvases, glm::vec2 size) {
  std::vector<UiPlannedItem> plan = UiDrawer::plan(canvases, size, UiDrawPart::UnderGui);
  std::vector<UiPlannedItem> over = UiDrawer::plan(canvases, size, UiDrawPart::OverGui);
  plan.insert(plan.end(), over.begin(), over.end());
  return plan;
}

void drawScreenOverlay(const UiDrawer& ui, const std::vector<UiPlannedItem>& canvases, const GuiDrawer& gui,
                       const GuiDrawList* controls, ImDrawList& list, glm::vec2 size, double seconds,
                       const std::vector<uint8_t>* leaveOut) {
  ui.draw(canvases, list, size, seconds, leaveOut, UiDrawPart::UnderGui);
  if (controls) gui.draw(*controls, list, size, seconds);
  ui.draw(canvases, list, size, seconds, leaveOut, UiDrawPart::OverGui);
}

void GuiDrawer::draw(const GuiDrawList& gui, ImDrawList& list, glm::vec2 size, double seconds) const {
  for (const GuiDrawCommand& c : gui.commands) {
    // Both corners are clamped to the screen, so a clip wholly outside collapses: x from -50 to
    // -10 becomes 0 to 0 and the command is skipped.
    glm::vec2 a = glm::clamp(glm::vec2(c.clip.x, c.clip.y), glm::vec2(0.0f), size);
    glm::vec2 z = glm::clamp(glm::vec2(c.clip.xMax(), c.clip.yMax()), glm::vec2(0.0f), size);
    if (z.x <= a.x || z.y <= a.y) continue;
    list.PushClipRect({a.x, a.y}, {z.x, z.y}, true);
    command(c, list, seconds);
    list.PopClipRect();
  }
}

void GuiDrawer::command(const GuiDrawCommand& c, ImDrawList& list, double seconds) const {
  ImVec2 p0(c.rect.x, c.rect.y), p1(c.rect.xMax(), c.rect.yMax());
  ImU32 col = toImColour(c.colour);
  switch (c.kind) {
    case GuiDrawKind::Fill:
      // The radius stops at half the shorter side: a 100 by 20 box asking for 30 gets 10.
      list.AddRectFilled(p0, p1, col, std::min(c.cornerRadius, std::min(c.rect.width, c.rect.height) * 0.5f));
      break;
    case GuiDrawKind::Texture: {
      DrawTexture t = textures_(c.texture);
      // Without a GL texture the tint colour fills the box instead.
      if (t.id)
        list.AddImageRounded(t.id, p0, p1, {0, 1}, {1, 0}, col, c.cornerRadius);  // rows are stored bottom first
      else
        list.AddRectFilled(p0, p1, col, c.cornerRadius);
      break;
    }
    case GuiDrawKind::Text:
      for (const GuiTextRun& run : c.lines)
        text_.line(list, run.text, run.position, c.fontSize, c.bold, false, col);
      break;
    case GuiDrawKind::Caret:
      // Shown for the first 0.55 of each second: visible at 12.3, hidden at 12.7.
      if (std::fmod(seconds, 1.0) < 0.55) list.AddRectFilled(p0, p1, col);
      break;
  }
}

}  // namespace qv
