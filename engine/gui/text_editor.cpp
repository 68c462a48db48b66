// The shared text-editing model.
#include "engine/gui/text_editor.h"

#include <algorithm>

#include "engine/gui/utf8.h"

namespace qv {

// Holds a text, a caret and an all-or-nothing selection for a text control. Positions count
// characters and become byte offsets only at the moment of an edit. Edits update the text, its
// cached length and the caret together, keeping the caret within the length. key() turns key names
// into these edits and reports the outcome.
void TextEditor::setText(std::string_view text) {
  std::string clean = utf8::sanitize(text);
  if (limit_ > 0) clean = std::string(utf8::prefix(clean, limit_));
  text_ = std::move(clean);
  length_ = utf8::length(text_);
  caret_ = std::min(caret_, length_);
  if (text_.empty()) allSelected_ = false;
}

void TextEditor::setLimit(size_t chars) {
  limit_ = chars;
  // Setting the text again applies the new limit to what is already there.
  setText(text_);
}

void TextEditor::setCaret(size_t chars) {
  caret_ = std::min(chars, length_);
  allSelected_ = false;
}

bool TextEditor::removeSelection() {
  if (!allSelected_) return false;
  allSelected_ = false;
  text_.clear();
  length_ = caret_ = 0;
  return true;
}

bool TextEditor::type(std::string_view input) {
  // Removing the selection first frees room under the limit, and counts as a change even if
  // nothing gets inserted.
  bool changed = removeSelection();
  std::string insert;
  size_t added = 0;
  char32_t cp;
  for (size_t pos = 0; pos < input.size();) {
    pos = utf8::decode(input, pos, cp);
    if (cp == '\r') cp = '\n';
    bool control = cp < 0x20 || cp == 0x7F;
    if (control && !(cp == '\n' && multiline_)) continue;
    // length_ is not updated until after the loop, hence the sum: with limit 10 and length 8,
    // "abc" inserts only "ab".
    if (limit_ > 0 && length_ + added >= limit_) break;
    utf8::append(insert, cp);
    ++added;
  }
  if (added == 0) return changed;
  text_.insert(utf8::byteOffset(text_, caret_), insert);
  length_ += added;
  caret_ += added;
  return true;
}

bool TextEditor::eraseChar(size_t charIndex) {
  if (charIndex >= length_) return false;
  // A character can span several bytes: in "aé", index 1 erases bytes 1 to 3, end excluded.
  size_t from = utf8::byteOffset(text_, charIndex);
  size_t to = utf8::byteOffset(text_, charIndex + 1);
  text_.erase(from, to - from);
  --length_;
  return true;
}

bool TextEditor::backspace() {
  if (removeSelection()) return true;
  if (caret_ == 0) return false;
  // eraseChar() leaves the caret alone, so it steps back afterwards.
  eraseChar(caret_ - 1);
  --caret_;
  return true;
}

bool TextEditor::deleteForward() {
  if (removeSelection()) return true;
  return eraseChar(caret_);
}

TextEditor::Result TextEditor::key(std::string_view name) {
  if (name == "backspace") return backspace() ? Result::Changed : Result::None;
  if (name == "delete") return deleteForward() ? Result::Changed : Result::None;
  if (name == "return") {
    if (!multiline_) return Result::Submit;
    return type("\n") ? Result::Changed : Result::None;
  }
  if (name != "left" && name != "right" && name != "home" && name != "end") return Result::None;
  size_t before = caret_;
  bool wasSelected = allSelected_;
  allSelected_ = false;
  if (name == "left" && caret_ > 0) --caret_;
  else if (name == "right" && caret_ < length_) ++caret_;
  else if (name == "home") caret_ = 0;
  else if (name == "end") caret_ = length_;
  // Dropping the selection counts as a move, even for "left" at position 0.
  return (caret_ != before || wasSelected) ? Result::Moved : Result::None;
}

}  // namespace qv
