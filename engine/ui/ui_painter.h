// Turns this frame's UI layout into a draw list: images and texts with their state tints, input fields with
// their caret, dropdown captions and open lists, slider tracks, fills and handles.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/text_anchor.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_dropdown_list.h"
#include "engine/ui/ui_layout.h"

namespace qv {

class TextMeasurer;
class UiGraphic;

class UiPainter {
 public:
  explicit UiPainter(const TextMeasurer& m) : measurer_(m) {}

  UiDrawList paint(const std::vector<UiLayer>& layers, const std::optional<UiDropdownList>& open);

 private:
  struct Look {
    glm::vec4 tint{1.0f};
    std::string texture;
  };
  struct TextLook {
    std::string_view text;
    float fontSize;
    bool bold, italic, wrap;
    TextAnchor alignment;
    glm::vec4 colour;
  };

  void collectLooks(const std::vector<UiLayer>& layers);
  void paintNode(const UiNode& n, std::vector<UiDrawItem>& out) const;
  void paintInputField(const UiNode& n, std::vector<UiDrawItem>& out) const;
  void paintDropdown(const UiNode& n, std::vector<UiDrawItem>& out) const;
  void paintSlider(const UiNode& n, std::vector<UiDrawItem>& out) const;
  void paintOpenList(const UiDropdownList& open, UiDrawBatch& batch) const;
  UiDrawItem block(const UiNode& n, const UiArea& rect, glm::vec4 colour, const std::string& texture) const;
  UiDrawItem textItem(const UiNode& n, const UiArea& rect, const TextLook& look) const;

  const TextMeasurer& measurer_;
  std::map<const UiGraphic*, Look> looks_;  // graphics that a selectable tints
};

}  // namespace qv
