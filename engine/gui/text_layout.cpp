// Greedy word wrapping over UTF-8 text.
#include "engine/gui/text_layout.h"

#include <algorithm>

#include "engine/gui/text_measurer.h"
#include "engine/gui/utf8.h"

namespace qv {
namespace {

// Splits text at its line breaks, then fills each line with words for as long as the whole line
// still measures within the width. The paragraph step passes a word too wide for any line to the
// word-breaking step, and both work on the same unfinished line, which goes out only when the next
// piece does not fit or the paragraph ends. The height comes from counting the same lines, so
// changing the wrapping changes both together.
constexpr float kSlack = 1e-3f;  // float sums of advances must not push an exact fit onto the next line

bool fits(const TextMeasurer& m, std::string_view s, TextFont f, float maxWidth) {
  return m.width(s, f.size, f.bold) <= maxWidth + kSlack;
}

}  // namespace

std::vector<TextLine> TextLayout::lines(const TextMeasurer& m, std::string_view text, TextFont font, float maxWidth) {
  std::vector<TextLine> out;
  size_t start = 0;
  // A line break at the very end still opens one more paragraph: "a\n" gives "a" and an empty
  // line.
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (maxWidth > 0.0f)
      wrapParagraph(m, para, font, maxWidth, out);
    else
      out.push_back({std::string(para), m.width(para, font.size, font.bold)});
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

float TextLayout::height(const TextMeasurer& m, std::string_view text, TextFont font, float maxWidth) {
  return static_cast<float>(lines(m, text, font, maxWidth).size()) * m.lineHeight(font.size, font.bold);
}

float TextLayout::widestLine(const std::vector<TextLine>& lines) {
  float w = 0.0f;
  for (const auto& l : lines) w = std::max(w, l.width);
  return w;
}

void TextLayout::wrapParagraph(const TextMeasurer& m, std::string_view para, TextFont font, float maxWidth,
                               std::vector<TextLine>& out) {
  std::string line;
  size_t pos = 0;
  bool first = true;
  while (pos < para.size() || first) {
    size_t wordStart = para.find_first_not_of(' ', pos);
    if (wordStart == std::string_view::npos) wordStart = para.size();
    std::string_view spaces = para.substr(pos, wordStart - pos);
    size_t wordEnd = std::min(para.find(' ', wordStart), para.size());
    std::string_view word = para.substr(wordStart, wordEnd - wordStart);
    std::string candidate = line;
    // Leading spaces of the paragraph are kept as indentation.
    if (!line.empty() || first) candidate.append(spaces);
    candidate.append(word);
    if (fits(m, candidate, font, maxWidth)) {
      line = std::move(candidate);
    } else if (word.empty()) {
      // Trailing spaces that do not fit are dropped rather than starting an empty line.
    } else {
      // The line is still empty when the paragraph's first word does not fit, and no blank line
      // may go out then.
      if (!line.empty()) out.push_back({line, m.width(line, font.size, font.bold)});
      line.clear();
      if (fits(m, word, font, maxWidth))
        line = std::string(word);
      else
        breakWord(m, word, font, maxWidth, out, line);
    }
    first = false;
    pos = wordEnd;
  }
  out.push_back({line, m.width(line, font.size, font.bold)});
}

// Full pieces go to `out`; the last piece stays in `line`, so the next word can follow it.
void TextLayout::breakWord(const TextMeasurer& m, std::string_view word, TextFont font, float maxWidth,
                           std::vector<TextLine>& out, std::string& line) {
  char32_t cp;
  for (size_t pos = 0; pos < word.size();) {
    size_t next = utf8::decode(word, pos, cp);
    std::string candidate = line;
    candidate.append(word.substr(pos, next - pos));
    // A single character wider than the width still gets a line, so the loop moves on.
    if (!line.empty() && !fits(m, candidate, font, maxWidth)) {
      out.push_back({line, m.width(line, font.size, font.bold)});
      line = std::string(word.substr(pos, next - pos));
    } else {
      line = std::move(candidate);
    }
    pos = next;
  }
}

}  // namespace qv
