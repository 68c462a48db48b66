// Shader compiling and linking.
#include "engine/desktop/gl_program.h"

#include <vector>

namespace qv {

namespace {

// GLSL 3.30 with the precision statements GLSL ES 3.00 needs (ignored by desktop GL).
constexpr const char* kPrelude =
    "#version 330 core\n"
    "precision highp float;\n"
    "precision highp int;\n";

// GL_INFO_LOG_LENGTH counts the closing NUL. With no log it is 0, so the buffer keeps one zero
// byte and the result is an empty string.
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// Returns a shader the caller must delete, or 0 with the log in `error`; on success `error` is
// left alone.
GLuint compile(GLenum kind, std::string_view source, std::string_view defines, std::string& error) {
  GLuint s = glCreateShader(kind);
  // GL joins the three strings with nothing between them: the prelude leads because #version must
  // come before any other code, and non-empty `defines` must end in a newline or its last line
  // runs into the source. Length -1 means NUL-terminated; the views pass their own lengths, so
  // they need no terminator.
  const char* parts[] = {kPrelude, defines.empty() ? "" : defines.data(), source.data()};
  const GLint lengths[] = {-1, static_cast<GLint>(defines.size()), static_cast<GLint>(source.size())};
  glShaderSource(s, 3, parts, lengths);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = infoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(std::string_view name, std::string_view vertex,
                                            std::string_view fragment, std::string& error,
                                            std::string_view defines) {
  std::string why;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, why);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + why;
    return nullptr;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, why);
  if (!fs) {
    // No program owns the vertex shader yet, so it is deleted by hand.
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + why;
    return nullptr;
  }
  // From here the destructor deletes the program, also when linking fails.
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->id_ = glCreateProgram();
  glAttachShader(p->id_, vs);
  glAttachShader(p->id_, fs);
  glLinkProgram(p->id_);
  // An attached shader is only marked for deletion; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " link: " + infoLog(p->id_, true);
    return nullptr;
  }
  return p;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

// A name the linked program does not use gives -1, which is cached too; glUniform calls ignore
// that location, so a variant may lack a uniform its caller sets.
GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace qv
