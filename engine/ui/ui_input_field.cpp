// UI input fields.
#include "engine/ui/ui_input_field.h"

#include "engine/ui/ui_system.h"

namespace qv {

// Connects a text editor to focus and events. Edits compare the text before and after, and
// onValueChanged runs only on a difference. Typing and keys need focus, which beginEdit() gives
// and endEdit() takes away. A copy keeps the text and handlers but starts unfocused.
UiInputField::UiInputField(const UiInputField& o, int tag)
    : UiSelectable(o, tag),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      onSubmit(o.onSubmit),
      placeholder(o.placeholder),
      fontSize(o.fontSize),
      bold(o.bold),
      alignment(o.alignment),
      textColour(o.textColour),
      placeholderColour(o.placeholderColour),
      padding(o.padding),
      selectAllOnFocus(o.selectAllOnFocus),
      editor_(o.editor_) {
  editor_.clearSelection();
}

std::unique_ptr<Component> UiInputField::clone() const {
  return std::unique_ptr<UiInputField>(new UiInputField(*this, 0));
}

void UiInputField::changed(const std::string& before) {
  if (editor_.text() != before) onValueChanged.invoke(editor_.text());
}

void UiInputField::setText(std::string_view text) {
  // A copy, because text() returns a reference to the string about to be edited.
  std::string before = editor_.text();
  editor_.setText(text);
  changed(before);
}

void UiInputField::setCharacterLimit(size_t chars) {
  std::string before = editor_.text();
  editor_.setLimit(chars);
  changed(before);
}

void UiInputField::beginEdit() {
  if (focused_) return;
  focused_ = true;
  editor_.setCaret(editor_.length());
  if (selectAllOnFocus) editor_.selectAll();
}

void UiInputField::endEdit() {
  if (!focused_) return;
  // Cleared before the handlers run, so one that calls endEdit() again returns at once instead of
  // recursing.
  focused_ = false;
  editor_.clearSelection();
  onEndEdit.invoke(editor_.text());
}

bool UiInputField::typeText(std::string_view utf8) {
  if (!focused_ || utf8.empty()) return false;
  std::string before = editor_.text();
  bool edited = editor_.type(utf8);
  changed(before);
  return edited;
}

bool UiInputField::pressKey(std::string_view name) {
  if (!focused_) return false;
  std::string before = editor_.text();
  if (editor_.key(name) == TextEditor::Result::Submit) {
    // Ends the edit first, so onSubmit handlers find the field unfocused and onEndEdit already
    // told.
    endEdit();
    onSubmit.invoke(editor_.text());
    return true;
  }
  changed(before);
  return false;
}

void UiInputField::pointerClick(UiSystem& ui) {
  // Goes through the UI system rather than calling beginEdit() directly, since it keeps focus to
  // one field at a time.
  if (usable()) ui.focus(*this);
}

void UiInputField::onActiveChanged(bool activeNow) {
  UiSelectable::onActiveChanged(activeNow);
  // A focused field that is deactivated gives up its focus and still tells onEndEdit.
  if (!activeNow) endEdit();
}

}  // namespace qv
