// Draws 2D draw lists (Dear ImGui's ImDrawList: the retained UI, the immediate-mode GUI, world canvases) with
// GL: one vertex buffer upload per list, one draw per clip rectangle and texture change.
#pragma once
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/desktop/gl_program.h"

namespace qv {

// A GL texture name as Dear ImGui carries it.
inline ImTextureID toImTexture(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(id)); }
inline GLuint fromImTexture(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<uintptr_t>(id)); }

class CanvasRenderer {
 public:
  // Commands carrying `plain` are drawn in their vertex colours without sampling any texture.
  static std::unique_ptr<CanvasRenderer> create(GLuint plain, std::string& error);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Screen overlay: the list's pixels (y down) over a framebuffer of `size`, clipped by its clip rectangles.
  // `upsideDown`: into a target whose rows run the other way (see GlRenderBackend's still frames).
  void drawOverlay(const ImDrawList& list, glm::ivec2 size, bool upsideDown = false);
  // World canvas: the list's coordinates taken through `transform` to clip space, depth-tested, unclipped.
  void drawInWorld(const ImDrawList& list, const glm::mat4& transform);
  size_t drawCalls() const { return drawCalls_; }
  size_t triangles() const { return triangles_; }
  void resetStats() { drawCalls_ = triangles_ = 0; }

 private:
  CanvasRenderer() = default;
  void draw(const ImDrawList& list, bool scissor, glm::ivec2 size, bool upsideDown = false);
  void bindVertices(size_t firstVertex);

  void useProgram(GlProgram& p, const glm::mat4& projection);

  std::unique_ptr<GlProgram> textured_, flat_;
  GlProgram* current_ = nullptr;
  glm::mat4 projection_{1.0f};
  GLuint plain_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  bool clipControl_ = false;  // glClipControl: upside down through the window transform
  size_t drawCalls_ = 0, triangles_ = 0;
};

}  // namespace qv
