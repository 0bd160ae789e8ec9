// Owners of OpenGL ES objects. Each needs the window's context to be current for its whole life.
#pragma once

#include <GLES3/gl3.h>

#include <string_view>
#include <utility>

namespace tovake {

template <auto Generate, auto Delete>
class GlObject {
 public:
  GlObject() { Generate(1, &name); }
  GlObject(GlObject&& other) noexcept : name(std::exchange(other.name, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    std::swap(name, other.name);
    return *this;
  }
  ~GlObject() { Delete(1, &name); }

  operator GLuint() const { return name; }

 private:
  GLuint name = 0;
};

using GlBuffer = GlObject<glGenBuffers, glDeleteBuffers>;
using GlFramebuffer = GlObject<glGenFramebuffers, glDeleteFramebuffers>;
using GlRenderbuffer = GlObject<glGenRenderbuffers, glDeleteRenderbuffers>;
using GlTexture = GlObject<glGenTextures, glDeleteTextures>;
using GlVertexArray = GlObject<glGenVertexArrays, glDeleteVertexArrays>;

class GlProgram {
 public:
  // The sources come without "#version" and precision lines; `prefix` goes before both. Throws the compiler's log.
  GlProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view prefix = "");
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram() { glDeleteProgram(name); }

  void Use() const { glUseProgram(name); }
  GLint Uniform(const char* uniform) const { return glGetUniformLocation(name, uniform); }
  operator GLuint() const { return name; }

 private:
  GLuint name;
};

// Describes one attribute of the bound vertex array, read from the bound buffer. Bytes are read as 0 to 1.
void SetVertexAttribute(GLuint location, int count, GLenum type, size_t stride, size_t offset);

}  // namespace tovake
