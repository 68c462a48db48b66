// The upscale pass.
#include "engine/desktop/gl_upscaler.h"

#include <algorithm>

#include "engine/desktop/gl_shaders.h"

namespace qv {

// Stretches one texture over the current viewport with a single three-vertex draw. The shader
// program and its sampler unit are set up once at creation, and each draw refreshes the sizes and
// sharpness before issuing the triangle. Creation, drawing and destruction all need the same GL
// context current.
std::unique_ptr<GlUpscaler> GlUpscaler::create(std::string& error) {
  std::unique_ptr<GlUpscaler> u(new GlUpscaler());
  u->program_ = GlProgram::build("upscale", gl_shaders::kUpscaleVertex, gl_shaders::kUpscaleFragment, error);
  if (!u->program_) return nullptr;
  u->program_->use();
  u->program_->set("uFrame", 0);
  // No attributes are set up, but a core profile still refuses to draw without a vertex array
  // bound.
  glGenVertexArrays(1, &u->vao_);
  return u;
}

GlUpscaler::~GlUpscaler() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlUpscaler::draw(GLuint texture, glm::ivec2 source, glm::ivec2 window) {
  // At least one texel each way, so the divisions below stay finite.
  glm::vec2 src = glm::max(glm::vec2(source), glm::vec2(1.0f));
  program_->use();
  program_->set("uSource", src);
  program_->set("uInvSource", 1.0f / src);
  // A 1080 pixel window over a 720 texel source gives 1.5; shrinking gives 1.
  program_->set("uSharp", std::max(static_cast<float>(window.y) / src.y, 1.0f));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace qv
