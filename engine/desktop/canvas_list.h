// A 2D draw list that lives without a Dear ImGui context: its own shared data (tessellation settings, where
// shapes find a white texel). Shapes are drawn with a "plain" texture id that the renderer draws without
// sampling at all, which on a software rasteriser is most of the cost of a large panel; texts push the glyph
// atlas around their quads.
#pragma once
#include <imgui.h>
#include <imgui_internal.h>
#include <glm/glm.hpp>

namespace qv {

class CanvasList {
 public:
  CanvasList() : list_(&shared_) {
    shared_.SetCircleTessellationMaxError(0.3f);
    shared_.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                           ImDrawListFlags_AllowVtxOffset;
  }
  CanvasList(const CanvasList&) = delete;
  CanvasList& operator=(const CanvasList&) = delete;

  // Empties the list for a new picture of `size` pixels. Shapes carry `plain`, sampled at `whiteUv` by
  // renderers that do sample it.
  void begin(glm::vec2 size, ImTextureID plain, glm::vec2 whiteUv) {
    shared_.TexUvWhitePixel = ImVec2(whiteUv.x, whiteUv.y);
    shared_.ClipRectFullscreen = ImVec4(0.0f, 0.0f, size.x, size.y);
    list_._ResetForNewFrame();
    list_.PushTextureID(plain);
    list_.PushClipRectFullScreen();
  }
  ImDrawList& list() { return list_; }
  const ImDrawList& list() const { return list_; }

 private:
  ImDrawListSharedData shared_;
  ImDrawList list_;
};

}  // namespace qv
