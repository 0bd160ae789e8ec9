/*
 * Builds shader programs from source text and describes vertex attributes, turning a failed
 * compile or link into a std::runtime_error that carries the driver's log.
 */
#include "platform/desktop/gl.h"

#include <stdexcept>
#include <string>

namespace tovake {
namespace {

void AttachShader(GLuint program, GLenum kind, std::string_view prefix, std::string_view source) {
  // GLSL wants #version ahead of all other code, so it goes first, and the #define lines of a
  // prefix still come before the source that tests them.
  std::string text = "#version 300 es\nprecision highp float;\n";
  text.append(prefix).append(source);
  const char* start = text.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &start, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glDeleteShader(shader);  // it lives on with the program

  // The shader is attached, so the delete above only marks it, and its status and log can still be
  // read.
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return;
  char log[2048] = "";
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  throw std::runtime_error(std::string("A shader did not compile: ") + log);
}

}  // namespace

GlProgram::GlProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view prefix)
    : name(glCreateProgram()) {
  AttachShader(name, GL_VERTEX_SHADER, prefix, vertexSource);
  AttachShader(name, GL_FRAGMENT_SHADER, prefix, fragmentSource);
  glLinkProgram(name);

  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (linked) return;
  char log[2048] = "";
  glGetProgramInfoLog(name, sizeof log, nullptr, log);
  throw std::runtime_error(std::string("A shader program did not link: ") + log);
}

void SetVertexAttribute(GLuint location, int count, GLenum type, size_t stride, size_t offset) {
  glEnableVertexAttribArray(location);
  // The offset counts bytes from the start of the bound buffer, and a GL_UNSIGNED_BYTE of 255
  // reaches the shader as 1.0.
  glVertexAttribPointer(location, count, type, type == GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace tovake
