#pragma once

#include "platform/desktop/gl.h"
#include "platform/graphics/images/pixels.h"

namespace tovake {

// An image to draw into: the scene is drawn with several samples a pixel, and then resolved into a plain texture.
class RenderTarget {
 public:
  RenderTarget(Vec2Int size, int samples);

  Vec2Int Size() const { return size; }
  int Samples() const { return samples; }
  // Premultiplied, bottom row first.
  GLuint TextureName() const { return texture; }

  void BindForScene() const;
  void Clear() const;
  // Leaves the plain texture bound, for what is drawn over the scene.
  void Resolve() const;
  void CopyToWindow() const;
  Pixels Read() const;

 private:
  void Blit(GLuint from, GLuint to) const;

  Vec2Int size;
  int samples;
  GlRenderbuffer sceneColor;
  GlRenderbuffer sceneDepth;
  GlFramebuffer scene;
  GlTexture texture;
  GlFramebuffer resolved;
};

}  // namespace tovake
