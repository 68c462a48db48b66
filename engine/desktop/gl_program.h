// A linked GLSL program with its uniform locations looked up once by name.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace qv {

class GlProgram {
 public:
  // Compiles and links; null with the compiler's log in `error`. Sources start after the #version line,
  // which is added here, so the same text serves GL 3.3 core and GL ES 3.0.
  // `defines` ("#define LIT\n"...) go after the #version line of both stages: one source, several variants.
  static std::unique_ptr<GlProgram> build(std::string_view name, std::string_view vertex, std::string_view fragment,
                                          std::string& error, std::string_view defines = {});
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  GLint location(const char* uniform);

  void set(const char* u, int v) { glUniform1i(location(u), v); }
  void set(const char* u, float v) { glUniform1f(location(u), v); }
  void set(const char* u, glm::vec2 v) { glUniform2f(location(u), v.x, v.y); }
  void set(const char* u, glm::vec3 v) { glUniform3f(location(u), v.x, v.y, v.z); }
  void set(const char* u, glm::vec4 v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
  void set(const char* u, const glm::mat2& m) { glUniformMatrix2fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GlProgram() = default;
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace qv
