// A UI text: UTF-8, a font size in canvas units, colour, nine-way alignment, wrapping and weight.
// It is laid out where it is drawn, with the same line breaking as the GUI's labels (TextLayout).
#pragma once
#include <string>

#include "engine/gui/text_anchor.h"
#include "engine/ui/ui_graphic.h"

namespace qv {

class UiText : public UiGraphic {
 public:
  UiText() : UiGraphic(UiKind::Text) {}
  explicit UiText(std::string t, int size = 14) : UiGraphic(UiKind::Text), text(std::move(t)), fontSize(size) {}

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // false: one line per paragraph, overflowing sideways
  bool bold = false;
  bool italic = false;

  std::unique_ptr<Component> clone() const override;

 protected:
  UiText(const UiText& o, int tag);
};

}  // namespace qv
