// The event a GUI pass is running for: layout, one input event, or the paint pass.
#pragma once
#include <string>

#include <glm/glm.hpp>

namespace qv {

enum class GuiEventType {
  Layout,     // first pass of the frame: controls take their ids, nothing reacts or draws
  MouseDown,  // the pointer went down
  MouseDrag,  // the pointer moved while held
  MouseUp,    // the pointer was released
  KeyDown,    // one typed character or one named key
  Repaint,    // the paint pass: controls record what they look like
  Used,       // a control took the event; the others ignore it
};

struct GuiEvent {
  GuiEventType type = GuiEventType::Used;
  glm::vec2 mousePosition{0.0f};  // screen pixels, y down from the top-left
  std::string character;          // KeyDown: one UTF-8 character, or empty for a named key
  std::string key;                // KeyDown: the engine's key name ("backspace", "return", ...)

  void use() { type = GuiEventType::Used; }
  bool isMouse() const {
    return type == GuiEventType::MouseDown || type == GuiEventType::MouseDrag || type == GuiEventType::MouseUp;
  }
};

}  // namespace qv
