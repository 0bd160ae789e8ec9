#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "platform/desktop/ui/atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"

namespace tovake {

class Fonts;
class GlDevice;

// Draws the canvases. Making one loads the fonts and starts the running Application's UI.
class UiRenderer final : Painter {
 public:
  explicit UiRenderer(GlDevice& device);

  // Over whatever the bound framebuffer holds. Gives the number of draw calls.
  int Draw();
  // The first half of Draw: turns the canvases into batches of quads.
  void Paint();

 private:
  struct Vertex {
    Vec4 position;
    Vec2 uv;
    Color32 color;  // premultiplied
    Vec3 shading;   // a glyph's edge and its sharpness, which is 0 for an image; and how grey
  };
  struct Batch {
    GLuint texture;
    Rect clip;
    size_t firstVertex;
  };
  struct Glyph {
    Atlas::Region region;
    Rect bounds;
  };

  void DrawSprite(Texture* sprite, float scale, std::span<const Quad> quads, Color color) override;
  void DrawTexture(Texture& texture, const Quad& quad, Color color) override;
  void DrawGlyph(const PlacedGlyph& glyph, Vec2 origin, float thickening, Color color) override;

  void ResetAtlas();
  // False when the item cannot be seen.
  bool Begin(const CanvasSystem::Item& item);
  const Atlas::Region& RegionOf(const Texture& sprite, float pixelsPerTexel);
  const Glyph& GlyphOf(Font font, char32_t code);
  void AddQuad(const Quad& quad, const Atlas::Region& region, Color color, Vec2 edge = {});
  void Submit();

  GlDevice& device;
  Fonts& fonts;
  GlProgram program;
  GlVertexArray layout;
  GlBuffer buffer;

  Atlas atlas;
  Atlas::Region white;
  std::map<std::tuple<uint64_t, uint32_t, int>, Atlas::Region> sprites;  // by identity, revision and resolution
  std::map<std::pair<Font, char32_t>, Glyph> glyphs;

  std::vector<Vertex> vertices;
  std::vector<Batch> batches;

  // Of the item being painted.
  UiState state;
  Mat4 localToClip;
  float pixelsPerUnit = 1;
};

}  // namespace tovake
