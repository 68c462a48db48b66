// The root of a retained-UI layout: its elements are drawn over the 3D scene, scaled with the window.
//
// A canvas on an object without a canvas above it is a root canvas; a canvas further down is nested: it lays
// out inside its parent like any element, hides its part of the tree while disabled, and draws in a layer of
// its own sort order when overrideSorting is set.
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_component.h"

namespace qv {

class UiSystem;

enum class CanvasRenderMode {
  ScreenOverlay,  // over everything, in screen pixels
  World,          // a panel in the 3D world (labels over objects): drawn by the desktop, never hit by the pointer
};

enum class CanvasScaleMode {
  ConstantPixelSize,  // one unit is `scaleFactor` pixels
  ScaleWithScreen,    // the reference resolution is stretched to the screen, matching width or height
};

class Canvas : public UiComponent {
 public:
  // Screen canvases drawn at this sort order or above are drawn over the immediate-mode GUI as well as over the
  // scenes' canvases (the adverts, the store's notice), and while the pointer is on one of their elements the
  // GUI hears none of it. Scenes keep their canvases below it.
  static constexpr int kOverlaySortOrder = 1000;

  Canvas() : UiComponent(UiKind::Canvas) {}
  ~Canvas() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  int sortOrder = 0;              // higher is drawn later and hit first
  bool overrideSorting = false;   // nested canvases only
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, between blends them
  float scaleFactor = 1.0f;         // ConstantPixelSize
  // A root screen canvas lays out in the screen less the UI system's insets (see UiSystem::setInsets), and
  // scales to that area; one that ignores them covers the whole screen (the adverts' own overlay).
  bool ignoresInsets = false;

  // Pixels per canvas unit on a screen of this size.
  float pixelsPerUnit(glm::ivec2 screen) const;
  // True when this canvas has no canvas above it.
  bool isRoot() const;

  std::unique_ptr<Component> clone() const override;

 protected:
  Canvas(const Canvas& o, int tag);
  void onAttached() override;
  void onDetached() override;

 private:
  friend class UiSystem;
  bool enabled_ = true;
  UiSystem* system_ = nullptr;
};

}  // namespace qv
