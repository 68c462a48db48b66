// 2D draw list rendering.
#include "engine/desktop/canvas_renderer.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/desktop/gl_shaders.h"

namespace qv {

std::unique_ptr<CanvasRenderer> CanvasRenderer::create(GLuint plain, std::string& error) {
  std::unique_ptr<CanvasRenderer> r(new CanvasRenderer());
  r->plain_ = plain;
  r->textured_ = GlProgram::build("canvas", gl_shaders::kCanvasVertex, gl_shaders::kCanvasFragment, error,
                                  "#define TEXTURED\n");
  if (!r->textured_) return nullptr;
  r->flat_ = GlProgram::build("flat canvas", gl_shaders::kCanvasVertex, gl_shaders::kCanvasFragment, error);
  if (!r->flat_) return nullptr;
  r->clipControl_ = epoxy_is_desktop_gl() && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
  glGenVertexArrays(1, &r->vao_);
  glGenBuffers(1, &r->vbo_);
  glGenBuffers(1, &r->ibo_);
  return r;
}

CanvasRenderer::~CanvasRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void CanvasRenderer::bindVertices(size_t firstVertex) {
  // 16-bit indices reach 65536 vertices; longer lists start commands at a vertex offset, which GL ES 3.0
  // can only express by pointing the attributes further into the buffer.
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  const size_t base = firstVertex * sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

void CanvasRenderer::useProgram(GlProgram& p, const glm::mat4& projection) {
  if (current_ == &p) return;
  p.use();
  p.set("uProjection", projection);
  p.set("uTexture", 0);
  current_ = &p;
}

void CanvasRenderer::drawOverlay(const ImDrawList& list, glm::ivec2 size, bool upsideDown) {
  if (list.CmdBuffer.empty() || list.VtxBuffer.empty()) return;
  // Pixels with y down to clip space.
  float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // Turned over by the projection, an edge through the middle of a pixel row (a rectangle at half a pixel, a
  // glyph drawn at a scale) would take that row where the window leaves it out, or the other way: the
  // rasteriser breaks such ties by the edge's side. Where the driver has clip control, the rows are turned
  // over by the window transform instead, and the ties fall as in the window.
  const bool turnByOrigin = upsideDown && clipControl_;
  if (turnByOrigin) glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  projection_ = upsideDown && !turnByOrigin ? glm::ortho(0.0f, w, 0.0f, h) : glm::ortho(0.0f, w, h, 0.0f);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  draw(list, true, size, upsideDown);
  if (turnByOrigin) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void CanvasRenderer::drawInWorld(const ImDrawList& list, const glm::mat4& transform) {
  if (list.CmdBuffer.empty() || list.VtxBuffer.empty()) return;
  projection_ = transform;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  draw(list, false, {0, 0});
}

void CanvasRenderer::draw(const ImDrawList& list, bool scissor, glm::ivec2 size, bool upsideDown) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.size_in_bytes()), list.VtxBuffer.Data,
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.size_in_bytes()), list.IdxBuffer.Data,
               GL_STREAM_DRAW);
  size_t boundOffset = SIZE_MAX;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
    if (scissor) {
      glm::vec4 c(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w);
      c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(glm::vec2(size), glm::vec2(size)));
      if (c.z <= c.x || c.w <= c.y) continue;
      // The rows the window's own scissor takes (cut toward its bottom row); a target with its rows the other
      // way takes the same rows, counted from its other end, so a clip through the middle of a pixel cuts the
      // picture the same in both.
      const auto height = static_cast<GLint>(c.w - c.y);
      const auto bottom = static_cast<GLint>(static_cast<float>(size.y) - c.w);
      glScissor(static_cast<GLint>(c.x), upsideDown ? size.y - bottom - height : bottom, static_cast<GLsizei>(c.z - c.x),
                height);
    }
    if (cmd.VtxOffset != boundOffset) {
      bindVertices(cmd.VtxOffset);
      boundOffset = cmd.VtxOffset;
    }
    GLuint texture = fromImTexture(cmd.TextureId);
    useProgram(texture == plain_ ? *flat_ : *textured_, projection_);
    if (texture != plain_) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    ++drawCalls_;
    triangles_ += cmd.ElemCount / 3;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace qv
