// Which items of the retained UI are drawn into the settled layer (see SettledSet) with the still 3D, instead
// of every frame over it. Most of a screen's panels, shadows and captions do not change from one frame to the
// next, yet blending them costs a software rasteriser as much as the room's moving 3D.
//
// An item goes in only when the picture stays exactly what drawing it every frame gives:
//  - it has settled: what it draws (kind, place, clip, colour, texture and its revision, fill, text, font,
//    frame, and how the panels over it cut it) was the same for kSettleFrames frames (longer for one that
//    keeps changing again soon after: a need's level ticking down); a caret never settles;
//  - where it can put pixels meets nothing drawn every frame over the layer (what moves in 3D, blended things,
//    world canvases: `everyFrame`), nor an earlier item drawn every frame (the two would swap their order);
//  - over the immediate-mode GUI, only where the GUI draws nothing (it is drawn between the two).
// Items wholly hidden under a later opaque panel draw nothing either way and stay out of it.
//
// Bookkeeping only (no GL): the backend plans the overlay, hands in what is drawn every frame, and draws the
// chosen items into the layer whenever key() changes.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/desktop/settled_layer.h"
#include "engine/desktop/ui_drawer.h"
#include "engine/gui/gui_draw_list.h"

namespace qv {

class UiLayerChoice {
 public:
  static constexpr int kSettleFrames = 8;
  // An item that keeps changing soon after it went in waits up to this long before it goes in again.
  static constexpr int kMostSettleFrames = 128;
  // What a texture's picture is now (its revision, and which texture); 0 for no texture. A picture that
  // changes every frame (a camera's) should answer something new every frame.
  using TextureState = std::function<uint64_t(std::string_view name)>;

  // This frame's overlay as planned (both parts, in drawing order; see UiDrawer::plan). Kept by reference
  // until the next call. Nothing is chosen yet.
  void beginFrame(const std::vector<UiPlannedItem>& plan, const TextureState& textures);
  // Picks the items that go into the layer this frame: `everyFrame` holds the screen boxes (pixels, y down) of
  // everything drawn over the layer every frame, `gui` those of the immediate-mode GUI's commands.
  void choose(const std::vector<ScreenBox>& everyFrame, const std::vector<ScreenBox>& gui);
  // None this frame (the layer is not used, or not where the UI follows it at once).
  void clear();

  // One flag per planned item: drawn in the layer.
  const std::vector<uint8_t>& inLayer() const { return chosen_; }
  size_t count() const { return count_; }
  // Changes whenever what the chosen items draw, or their order, does; 0 with none chosen.
  uint64_t key() const { return key_; }

  // What a planned item draws, as a hash; 0 for what never settles (a blinking caret).
  static uint64_t signature(const UiPlannedItem& e, const TextureState& textures);
  // Where a GUI command can put pixels on a screen of `size`.
  static ScreenBox guiReach(const GuiDrawCommand& c, glm::vec2 size);

 private:
  SettledSet set_{kSettleFrames, kMostSettleFrames};
  const std::vector<UiPlannedItem>* plan_ = nullptr;
  std::vector<uint64_t> ids_, signatures_;
  std::vector<uint8_t> settled_, chosen_;
  uint64_t key_ = 0;
  size_t count_ = 0;
};

// Whether two screen boxes share any pixel.
inline bool meets(const ScreenBox& a, const ScreenBox& b) { return !a.empty() && !b.empty() && !a.meet(b).empty(); }

}  // namespace qv
