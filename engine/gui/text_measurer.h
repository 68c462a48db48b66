// How wide and tall text is for a font size and weight. The headless build measures a fixed advance per
// character; the desktop backend supplies the real font's metrics through the same interface.
#pragma once
#include <string_view>

namespace qv {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of one line of UTF-8 text (no line breaks inside), in the same units as fontSize.
  virtual float width(std::string_view line, float fontSize, bool bold) const = 0;
  // Distance from one line's top to the next line's top.
  virtual float lineHeight(float fontSize, bool bold) const = 0;
};

// Deterministic metrics for tests and headless runs: every character advances 0.55 x the font size
// (0.6 bold), full-width East Asian characters advance 1.0 x; a line is 1.2 x the font size tall.
class MonospaceMeasurer : public TextMeasurer {
 public:
  float width(std::string_view line, float fontSize, bool bold) const override;
  float lineHeight(float fontSize, bool bold) const override;
  static float advance(char32_t cp, float fontSize, bool bold);
};

}  // namespace qv
