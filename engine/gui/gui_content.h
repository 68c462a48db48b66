// What a GUI control shows: a text, a texture, or both (the texture is drawn first).
#pragma once
#include <string>
#include <string_view>

namespace qv {

struct GuiContent {
  std::string text;
  std::string image;  // texture name; empty: none

  GuiContent() = default;
  GuiContent(std::string_view t) : text(t) {}  // NOLINT: a plain string is the common case
  GuiContent(const char* t) : text(t) {}       // NOLINT
  GuiContent(const std::string& t) : text(t) {}  // NOLINT
  static GuiContent texture(std::string_view name) {
    GuiContent c;
    c.image = std::string(name);
    return c;
  }
};

}  // namespace qv
