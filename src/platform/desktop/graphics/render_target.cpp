/*
 * Keeps a framebuffer to draw in and a texture to read from. With more than one sample the two are
 * separate, and Resolve copies the scene into the texture; with one sample, drawing goes straight
 * to resolved and there is nothing to copy. Read and CopyToWindow take their pixels from resolved,
 * so with several samples they need a Resolve after the drawing.
 */
#include "platform/desktop/graphics/render_target.h"

namespace tovake {
namespace {

void Attach(GLuint renderbuffer, GLenum attachment, GLenum format, Vec2Int size, int samples) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}

// Undoes the weighing by alpha: 50 at alpha 128 becomes 50 * 255 / 128 = 99. A channel larger than
// its alpha would not fit the byte, hence the limit: 200 at alpha 100 would give 510.
Color32 Straightened(Color32 color) {
  if (color.a == 255 || color.a == 0) return color;
  const auto divide = [&](uint8_t channel) { return static_cast<uint8_t>(std::min(255, channel * 255 / color.a)); };
  return {divide(color.r), divide(color.g), divide(color.b), color.a};
}

}  // namespace

RenderTarget::RenderTarget(Vec2Int size, int samples) : size(size), samples(samples) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
    glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

  // Attach works on the bound framebuffer, so this has to come first. With one sample the depth
  // buffer is attached to resolved.
  BindForScene();
  if (samples > 1) Attach(sceneColor, GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples);
  Attach(sceneDepth, GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size, samples);
}

void RenderTarget::BindForScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? scene : resolved);
  glViewport(0, 0, size.x, size.y);
}

void RenderTarget::Clear() const {
  BindForScene();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTarget::Resolve() const {
  if (samples > 1) Blit(scene, resolved);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved);
  glViewport(0, 0, size.x, size.y);
}

void RenderTarget::CopyToWindow() const { Blit(resolved, 0); }

void RenderTarget::Blit(GLuint from, GLuint to) const {
  // Blits obey the scissor test, so a rectangle left from a view would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Pixels RenderTarget::Read() const {
  std::vector<Color32> rows(static_cast<size_t>(size.x) * size.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());

  Pixels pixels{size, {}};
  pixels.colors.reserve(rows.size());
  // GL gives the bottom row first, while Pixels starts with the top one.
  for (int y = size.y - 1; y >= 0; --y) {
    for (int x = 0; x < size.x; ++x) pixels.colors.push_back(Straightened(rows[x + y * size.x]));
  }
  return pixels;
}

}  // namespace tovake
