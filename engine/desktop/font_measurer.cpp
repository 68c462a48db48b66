// Font metrics.
#include "engine/desktop/font_measurer.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/utf8.h"

namespace qv {

float FontMeasurer::boldExtra(float fontSize) { return std::max(1.0f, std::round(fontSize * 0.05f)); }

float FontMeasurer::width(std::string_view line, float fontSize, bool bold) const {
  if (!(fontSize > 0)) return 0.0f;
  int units = 0, glyphs = 0;
  char32_t cp;
  for (size_t pos = 0; pos < line.size();) {
    pos = utf8::decode(line, pos, cp);
    if (cp == '\n' || cp == '\r') continue;
    units += font_->advance(cp);
    ++glyphs;
  }
  float w = static_cast<float>(units) * font_->scale(fontSize);
  return bold ? w + static_cast<float>(glyphs) * boldExtra(fontSize) : w;
}

float FontMeasurer::lineHeight(float fontSize, bool) const {
  if (!(fontSize > 0)) return 0.0f;
  int units = font_->ascent() - font_->descent() + font_->lineGap();
  return static_cast<float>(units) * font_->scale(fontSize);
}

float FontMeasurer::baseline(float fontSize) const {
  // The line gap is shared above and below, so a single line sits in the middle of its height.
  float s = font_->scale(fontSize);
  return (static_cast<float>(font_->lineGap()) * 0.5f + static_cast<float>(font_->ascent())) * s;
}

}  // namespace qv
