// A 2D draw list that lives without a Dear ImGui context: its own shared data (tessellation settings and the
// white pixel of the glyph atlas, so shapes and text share one texture and batch together).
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

  // Empties the list for a new picture of `size` pixels whose shapes sample `atlas` at `whiteUv`.
  void begin(glm::vec2 size, ImTextureID atlas, glm::vec2 whiteUv) {
    shared_.TexUvWhitePixel = ImVec2(whiteUv.x, whiteUv.y);
    shared_.ClipRectFullscreen = ImVec4(0.0f, 0.0f, size.x, size.y);
    list_._ResetForNewFrame();
    list_.PushTextureID(atlas);
    list_.PushClipRectFullScreen();
    atlas_ = atlas;
  }
  ImDrawList& list() { return list_; }
  const ImDrawList& list() const { return list_; }
  ImTextureID atlas() const { return atlas_; }

 private:
  ImDrawListSharedData shared_;
  ImDrawList list_;
  ImTextureID atlas_ = nullptr;
};

}  // namespace qv
