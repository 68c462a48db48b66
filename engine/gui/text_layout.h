// Breaking text into lines: explicit line breaks always, and word wrapping at a width when asked.
// Both the immediate-mode GUI and the desktop's drawing of retained-UI texts use it, so a measured height
// and the drawn lines always agree.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TextMeasurer;

struct TextLine {
  std::string text;
  float width = 0.0f;
};

struct TextFont {
  float size = 14.0f;
  bool bold = false;
};

class TextLayout {
 public:
  // maxWidth <= 0 means no wrapping. A word longer than the width is broken between characters;
  // the spaces where a line wraps are dropped. Empty text gives one empty line.
  static std::vector<TextLine> lines(const TextMeasurer& m, std::string_view text, TextFont font, float maxWidth);
  static float height(const TextMeasurer& m, std::string_view text, TextFont font, float maxWidth);
  static float widestLine(const std::vector<TextLine>& lines);

 private:
  static void wrapParagraph(const TextMeasurer& m, std::string_view para, TextFont font, float maxWidth,
                            std::vector<TextLine>& out);
  static void breakWord(const TextMeasurer& m, std::string_view word, TextFont font, float maxWidth,
                        std::vector<TextLine>& out, std::string& line);
};

}  // namespace qv
