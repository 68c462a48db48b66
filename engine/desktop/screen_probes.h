// Pixel probes for screenshots: where the UI's draw list says something must be visible, and what colour it
// must have there. The desktop writes them next to a screenshot when asked (the windowed smoke test), and the
// test reads them back and checks the picture, so a UI element that is laid out but not drawn is caught.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/ui_drawer.h"
#include "engine/gui/gui_draw_list.h"
#include "engine/render/image.h"
#include "engine/ui/ui_draw_list.h"

namespace qv {

struct ScreenProbe {
  enum class Kind { Colour, Ink };  // Colour: the pixel at `at`; Ink: some pixel of `box` in the colour
  Kind kind = Kind::Colour;
  std::string element;
  PixelRect box;        // pixels from the bottom-left; a Colour probe's box is its one pixel
  Rgba8 expected{0};
  int tolerance = 28;   // per channel
};

class ScreenProbes {
 public:
  // Probes for what the overlay drew this frame: opaque pictures at a point no later item covers, and texts.
  static std::vector<ScreenProbe> plan(const UiDrawList& ui, const GuiDrawList& gui, const DrawTextureLookup& textures,
                                       glm::ivec2 screen);
  static bool write(const std::filesystem::path& file, const std::vector<ScreenProbe>& probes, std::string* error);
  static bool read(const std::filesystem::path& file, std::vector<ScreenProbe>& probes, std::string* error);
  // One line per probe the picture fails.
  static std::vector<std::string> check(const Image& shot, const std::vector<ScreenProbe>& probes);
};

}  // namespace qv
