// Lays glyph quads of the atlas onto a 2D draw list: one line at a time, the pen advancing exactly as the
// FontMeasurer measures, so wrapped lines and carets land where the layout put them.
#pragma once
#include <string_view>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/desktop/font_measurer.h"
#include "engine/desktop/glyph_atlas.h"

namespace qv {

class TextPainter {
 public:
  TextPainter(GlyphAtlas& atlas, const FontMeasurer& measurer) : atlas_(atlas), measurer_(measurer) {}

  // One line with its top-left corner at `topLeft` (pixels, y down). The list's current texture must be the
  // atlas. Returns the pen's x at the end.
  float line(ImDrawList& list, std::string_view text, glm::vec2 topLeft, float pixelSize, bool bold, bool italic,
             ImU32 colour) const;

  GlyphAtlas& atlas() const { return atlas_; }
  const FontMeasurer& measurer() const { return measurer_; }

 private:
  GlyphAtlas& atlas_;
  const FontMeasurer& measurer_;
};

}  // namespace qv
