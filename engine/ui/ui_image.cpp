// UI images.
#include "engine/ui/ui_image.h"

namespace qv {

// Copies an image's look through clone(), so a new drawing field must be added to this
// constructor's list too.
UiImage::UiImage(const UiImage& o, int tag)
    : UiGraphic(o, tag),
      texture(o.texture),
      frame(o.frame),
      fill(o.fill),
      fillAmount(o.fillAmount),
      fillOrigin(o.fillOrigin),
      preserveAspect(o.preserveAspect) {}

std::unique_ptr<Component> UiImage::clone() const { return std::unique_ptr<UiImage>(new UiImage(*this, 0)); }

}  // namespace qv
