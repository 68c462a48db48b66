// Scales the 3D frame, drawn at a smaller size (see DynamicResolution), up to the window.
#pragma once
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/desktop/gl_program.h"

namespace qv {

class GlUpscaler {
 public:
  static std::unique_ptr<GlUpscaler> create(std::string& error);
  ~GlUpscaler();
  GlUpscaler(const GlUpscaler&) = delete;
  GlUpscaler& operator=(const GlUpscaler&) = delete;

  // Covers the bound framebuffer's viewport (`window` pixels) with `texture`, a picture of `source` texels drawn
  // upside down. Leaves depth testing, blending, culling and the scissor off.
  void draw(GLuint texture, glm::ivec2 source, glm::ivec2 window);

 private:
  GlUpscaler() = default;
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0;
};

}  // namespace qv
