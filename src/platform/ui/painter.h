#pragma once

#include <array>
#include <span>

#include "platform/ui/text_layout.h"

namespace tovake {

class Texture;

// Four corners in the object's units, and the points of the texture shown there, from (0, 0) at its bottom left.
struct Quad {
  static Quad Of(Rect rect, Rect uv) { return {CornersOf(rect), CornersOf(uv)}; }
  static std::array<Vec2, 4> CornersOf(Rect r) { return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}; }

  std::array<Vec2, 4> corners;
  std::array<Vec2, 4> uvs;
};

// What a graphic draws itself with.
class Painter {
 public:
  // `scale` is the units covered by one pixel of the sprite, from which the painter picks a resolution. Without a
  // sprite the quads are plain.
  virtual void DrawSprite(Texture* sprite, float scale, std::span<const Quad> quads, Color color) = 0;
  // For textures that change or repeat.
  virtual void DrawTexture(Texture& texture, const Quad& quad, Color color) = 0;
  // `thickening` grows the glyph on all sides, as a fraction of its size.
  virtual void DrawGlyph(const PlacedGlyph& glyph, Vec2 origin, float thickening, Color color) = 0;

 protected:
  ~Painter() = default;
};

}  // namespace tovake
