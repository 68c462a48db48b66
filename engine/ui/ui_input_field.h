// A UI text input field: takes the keyboard when clicked, edits its own text with a caret and a limit in
// characters, and draws its text (or a placeholder while empty) over its background graphic.
#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/gui/text_anchor.h"
#include "engine/gui/text_editor.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace qv {

enum class UiLineType {
  SingleLine,  // "return" ends the edit
  MultiLine,   // "return" adds a line break
};

class UiInputField : public UiSelectable {
 public:
  UiInputField() : UiSelectable(UiKind::InputField) {}

  UiEvent<const std::string&> onValueChanged;  // after every change of the text
  UiEvent<const std::string&> onEndEdit;       // when the field gives up the keyboard
  UiEvent<const std::string&> onSubmit;        // return ended a single-line edit (after onEndEdit)

  // How it is drawn.
  std::string placeholder;
  int fontSize = 14;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleLeft;
  glm::vec4 textColour{0.12f, 0.12f, 0.14f, 1.0f};
  glm::vec4 placeholderColour{0.45f, 0.45f, 0.5f, 0.75f};
  float padding = 8.0f;            // canvas units between the rectangle and the text
  bool selectAllOnFocus = true;    // the first key typed after focusing replaces the whole text

  const std::string& text() const { return editor_.text(); }
  void setText(std::string_view text);  // cut to the limit; tells onValueChanged when it changed
  void setTextWithoutNotify(std::string_view text) { editor_.setText(text); }
  size_t characterLimit() const { return editor_.limit(); }
  void setCharacterLimit(size_t chars);  // 0: none
  UiLineType lineType() const { return editor_.multiline() ? UiLineType::MultiLine : UiLineType::SingleLine; }
  void setLineType(UiLineType t) { editor_.setMultiline(t == UiLineType::MultiLine); }
  size_t caretPosition() const { return editor_.caret(); }
  bool allSelected() const { return editor_.allSelected(); }

  // Keyboard focus is handed out by the UI system, one field at a time.
  bool focused() const { return focused_; }
  void beginEdit();
  void endEdit();  // tells onEndEdit

  // Editing as the keyboard does it, at the caret; nothing happens unless focused.
  bool typeText(std::string_view utf8);
  // A named key: backspace, delete, left, right, home, end, return. True when it ended the edit.
  bool pressKey(std::string_view name);

  void pointerClick(UiSystem& ui) override;
  std::unique_ptr<Component> clone() const override;

 protected:
  UiInputField(const UiInputField& o, int tag);
  void onActiveChanged(bool activeNow) override;

 private:
  void changed(const std::string& before);

  TextEditor editor_;
  bool focused_ = false;
};

}  // namespace qv
