// The real font's metrics for the UI and the GUI: what the desktop lays text out with is what it draws.
// Bold text is drawn from emboldened glyphs, each one boldExtra() wider than the regular glyph.
#pragma once
#include <memory>

#include "engine/desktop/true_type_font.h"
#include "engine/gui/text_measurer.h"

namespace qv {

class FontMeasurer : public TextMeasurer {
 public:
  explicit FontMeasurer(std::shared_ptr<const TrueTypeFont> font) : font_(std::move(font)) {}

  float width(std::string_view line, float fontSize, bool bold) const override;
  float lineHeight(float fontSize, bool bold) const override;
  // From a line's top to its baseline.
  float baseline(float fontSize) const;
  // How much wider a bold glyph is than the regular one, in pixels.
  static float boldExtra(float fontSize);

  const TrueTypeFont& font() const { return *font_; }

 private:
  std::shared_ptr<const TrueTypeFont> font_;
};

}  // namespace qv
