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
  // `atlasId` is the texture id the glyph quads carry.
  TextPainter(GlyphAtlas& atlas, const FontMeasurer& measurer, ImTextureID atlasId)
      : atlas_(atlas), measurer_(measurer), atlasId_(atlasId) {}

  // One line with its top-left corner at `topLeft` (pixels, y down). Returns the pen's x at the end.
  float line(ImDrawList& list, std::string_view text, glm::vec2 topLeft, float pixelSize, bool bold, bool italic,
             ImU32 colour) const;

  GlyphAtlas& atlas() const { return atlas_; }
  const FontMeasurer& measurer() const { return measurer_; }
  ImTextureID atlasId() const { return atlasId_; }

 private:
  GlyphAtlas& atlas_;
  const FontMeasurer& measurer_;
  ImTextureID atlasId_;
};

}  // namespace qv
