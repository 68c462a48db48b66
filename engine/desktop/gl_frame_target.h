// An offscreen colour and depth-stencil buffer of the frame's size: where the 3D is drawn when it is not drawn
// straight into the window (multisampled edges, the layer of settled things and the frame drawn over it).
#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace qv {

class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget() { release(); }
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // (Re)makes the buffers when the size or sample count changed; false when the driver refuses them.
  // Single-sampled targets keep their colour in a texture with the window's channel order, so a copy between
  // two of them is a plain memory copy on drivers that pick storage to match (llvmpipe does).
  bool ensure(glm::ivec2 size, int samples);
  void release();
  GLuint framebuffer() const { return framebuffer_; }
  // The colour texture of a single-sampled target (0 for a multisampled one).
  GLuint colorTexture() const { return samples_ == 0 ? color_ : 0; }
  glm::ivec2 size() const { return size_; }

 private:
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = -1;
};

}  // namespace qv
