// Offscreen frame buffers.
#include "engine/desktop/gl_frame_target.h"

namespace qv {

// Cheap to call every frame: matching buffers are kept and the GL bindings left alone. A rebuild
// discards the old contents and ends with the window's framebuffer bound, so callers bind this
// target afterwards.
bool GlFrameTarget::ensure(glm::ivec2 size, int samples) {
  if (framebuffer_ && size == size_ && samples == samples_) return true;
  release();
  samples_ = samples;  // what the names below are, for release()
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (samples > 0) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  } else {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Unsized, with the data in blue-green-red order: the storage the driver picks then matches the window's.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0, so it could
    // not be sampled without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Drops the half-made buffers and resets the size, so the next call tries again instead of
    // taking them for a match.
    release();
    return false;
  }
  size_ = size;
  return true;
}

// Can be called repeatedly, as the names are zeroed after deletion.
void GlFrameTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // `color_` names a renderbuffer or a texture depending on `samples_`, so the count must still be
  // the one the buffers were made with.
  if (color_ && samples_ > 0) glDeleteRenderbuffers(1, &color_);
  else if (color_) glDeleteTextures(1, &color_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = {0, 0};
  samples_ = -1;
}

}  // namespace qv
