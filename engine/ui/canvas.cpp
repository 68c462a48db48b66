// Canvas scaling and registration with the UI system.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace qv {

// Scales canvases to the screen and keeps them registered with the UiSystem while attached.
// Attaching stores the system pointer that detaching and destruction use to unregister. The copy
// leaves that pointer null, so a clone registers only once it is attached itself.
Canvas::Canvas(const Canvas& o, int tag)
    : UiComponent(o, tag),
      sortOrder(o.sortOrder),
      overrideSorting(o.overrideSorting),
      renderMode(o.renderMode),
      scaleMode(o.scaleMode),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      scaleFactor(o.scaleFactor),
      ignoresInsets(o.ignoresInsets),
      enabled_(o.enabled_) {}

Canvas::~Canvas() {
  if (system_) system_->removeCanvas(*this);
}

std::unique_ptr<Component> Canvas::clone() const { return std::unique_ptr<Canvas>(new Canvas(*this, 0)); }

void Canvas::onAttached() {
  system_ = engine().system<UiSystem>();
  if (system_) system_->addCanvas(*this);
}

void Canvas::onDetached() {
  if (system_) system_->removeCanvas(*this);
  // Cleared so that the destructor does not remove the canvas a second time.
  system_ = nullptr;
}

float Canvas::pixelsPerUnit(glm::ivec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps zero or negative sizes out of the logarithms below.
  if (screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blend in log space, so that a screen twice as wide and half as tall comes out at 1 when matching halfway.
  float logW = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With an 800x600 reference, a 1600x600 screen and match 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRoot() const {
  // Starts at the parent, so the canvas does not count itself; a disabled canvas above still makes
  // this one nested.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().get<Canvas>()) return false;
  return true;
}

}  // namespace qv
