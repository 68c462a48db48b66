// Glyph quads.
#include "engine/desktop/text_painter.h"

#include <cmath>

#include "engine/gui/utf8.h"

namespace qv {

float TextPainter::line(ImDrawList& list, std::string_view text, glm::vec2 topLeft, float pixelSize, bool bold,
                        bool italic, ImU32 colour) const {
  // Negated so that a NaN size returns here too, before the texture is pushed.
  if (!(pixelSize > 0.5f) || text.empty()) return topLeft.x;
  const TrueTypeFont& font = measurer_.font();
  const float unit = font.scale(pixelSize);
  const float extra = bold ? FontMeasurer::boldExtra(pixelSize) : 0.0f;
  const float baseline = topLeft.y + measurer_.baseline(pixelSize);
  float pen = topLeft.x;
  list.PushTextureID(atlasId_);
  char32_t cp;
  for (size_t pos = 0; pos < text.size();) {
    pos = utf8::decode(text, pos, cp);
    if (cp == '\n' || cp == '\r') continue;
    // Taken before the glyph lookup, so a blank or absent glyph still moves the pen.
    const float advance = static_cast<float>(font.advance(cp)) * unit + extra;
    const AtlasGlyph* g = atlas_.glyph(cp, pixelSize, bold);
    if (g && !g->blank) {
      // A glyph rasterised at 32 and drawn at 16 gets s = 0.5, halving both its offset and its
      // size.
      float s = pixelSize / g->rasterSize;
      glm::vec2 at(pen + g->offset.x * s, baseline + g->offset.y * s);
      // Glyphs drawn at the size they were rasterised at sit on whole pixels: crisp, not smeared.
      if (std::abs(s - 1.0f) < 0.02f) at = glm::round(at);
      glm::vec2 size = g->size * s;
      // Six indices and four vertices make one quad, which exactly one of the two calls below must
      // fill.
      list.PrimReserve(6, 4);
      if (italic) {
        // The top edge shifts right by a fifth of the height, 4 pixels for 20, while the bottom
        // stays put.
        float lean = size.y * 0.2f;
        list.PrimQuadUV({at.x + lean, at.y}, {at.x + size.x + lean, at.y}, {at.x + size.x, at.y + size.y},
                        {at.x, at.y + size.y}, {g->uv0.x, g->uv0.y}, {g->uv1.x, g->uv0.y}, {g->uv1.x, g->uv1.y},
                        {g->uv0.x, g->uv1.y}, colour);
      } else {
        list.PrimRectUV({at.x, at.y}, {at.x + size.x, at.y + size.y}, {g->uv0.x, g->uv0.y}, {g->uv1.x, g->uv1.y},
                        colour);
      }
    }
    pen += advance;
  }
  list.PopTextureID();
  return pen;
}

}  // namespace qv
