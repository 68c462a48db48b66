// UI texts.
#include "engine/ui/ui_text.h"

namespace qv {

UiText::UiText(const UiText& o, int tag)
    : UiGraphic(o, tag),
      text(o.text),
      fontSize(o.fontSize),
      alignment(o.alignment),
      wrap(o.wrap),
      bold(o.bold),
      italic(o.italic) {}

// Uses new directly because std::make_unique cannot reach the protected copying constructor; the
// tag picks that constructor.
std::unique_ptr<Component> UiText::clone() const { return std::unique_ptr<UiText>(new UiText(*this, 0)); }

}  // namespace qv
