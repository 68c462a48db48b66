// Editing text with a caret: UTF-8 typing, a character limit, backspace and delete by whole characters.
// The retained UI's input fields and the immediate-mode GUI's text areas both edit through it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

class TextEditor {
 public:
  enum class Result { None, Changed, Moved, Submit };

  // Replaces the text: malformed UTF-8 is repaired, the text is cut to the limit, the caret is kept in range.
  void setText(std::string_view text);
  const std::string& text() const { return text_; }
  size_t length() const { return length_; }

  // 0 means no limit. The limit counts characters, not bytes.
  void setLimit(size_t chars);
  size_t limit() const { return limit_; }
  // A multi-line editor keeps line breaks; a single-line one turns "return" into Submit.
  void setMultiline(bool on) { multiline_ = on; }
  bool multiline() const { return multiline_; }

  size_t caret() const { return caret_; }  // in characters, 0..length()
  void setCaret(size_t chars);
  // While everything is selected, the next typing or deleting replaces the whole text.
  void selectAll() { allSelected_ = !text_.empty(); }
  bool allSelected() const { return allSelected_; }
  void clearSelection() { allSelected_ = false; }

  // Inserts at the caret; characters beyond the limit and control characters are dropped. True if changed.
  bool type(std::string_view utf8);
  bool backspace();
  bool deleteForward();
  // A named key of the engine's input: backspace, delete, left, right, home, end, return.
  Result key(std::string_view name);

 private:
  bool removeSelection();
  bool eraseChar(size_t charIndex);

  std::string text_;
  size_t length_ = 0;
  size_t caret_ = 0;
  size_t limit_ = 0;
  bool multiline_ = false;
  bool allSelected_ = false;
};

}  // namespace qv
