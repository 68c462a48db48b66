// The headless text metrics.
#include "engine/gui/text_measurer.h"

#include "engine/gui/utf8.h"

namespace qv {
namespace {

// The blocks a real CJK font draws at full width: kana, CJK ideographs, Hangul, full-width forms.
bool fullWidth(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
}

}  // namespace

float MonospaceMeasurer::advance(char32_t cp, float fontSize, bool bold) {
  if (cp == '\n' || cp == '\r') return 0.0f;
  if (fullWidth(cp)) return fontSize;
  return fontSize * (bold ? 0.6f : 0.55f);
}

float MonospaceMeasurer::width(std::string_view line, float fontSize, bool bold) const {
  float w = 0.0f;
  char32_t cp;
  for (size_t pos = 0; pos < line.size();) {
    pos = utf8::decode(line, pos, cp);
    w += advance(cp, fontSize, bold);
  }
  return w;
}

float MonospaceMeasurer::lineHeight(float fontSize, bool) const { return fontSize * 1.2f; }

}  // namespace qv
