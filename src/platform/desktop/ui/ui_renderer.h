#pragma once

#include <future>
#include <map>
#include <tuple>
#include <vector>

#include "platform/desktop/ui/atlas.h"
#include "platform/desktop/ui/workers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"

namespace tovake {

class Fonts;
class GlDevice;

// Draws the canvases. Making one loads the fonts and starts the running Application's UI.
class UiRenderer final : Painter {
 public:
  explicit UiRenderer(GlDevice& device);

  // Turns the canvases into batches of quads. Images and glyphs that are new go on being made on other threads until
  // Submit, so that the scene can be drawn in between.
  void Paint();
  // Draws the batches of the last Paint over whatever the bound framebuffer holds. Gives the number of draw calls.
  int Submit();

 private:
  struct Vertex {
    Vec4 position;
    Vec2 uv;
    Color32 color;  // premultiplied
    Vec3 shading;   // a glyph's edge and its sharpness, which is 0 for an image; and how grey
  };
  struct Batch {
    GLuint texture;  // none while one of the next two stands for it
    const Texture* whole;
    const Atlas::Region* making;
    Rect clip;
    size_t firstVertex;
  };
  struct Glyph {
    Atlas::Region region;
    Rect bounds;
    bool hasInk = false;
  };
  // A region whose pixels, premultiplied, are being made on another thread.
  struct Making {
    Atlas::Region* region;
    std::future<std::optional<Pixels>> pixels;  // none when a drawing could not be read
    std::string name;
    Vec2Int size;
  };

  void DrawSprite(Texture* sprite, float scale, std::span<const Quad> quads, Color color) override;
  void DrawTexture(Texture& texture, const Quad& quad, Color color) override;
  void DrawGlyph(const PlacedGlyph& glyph, Vec2 origin, float thickening, Color color) override;

  void ResetAtlas();
  // False when the item cannot be seen.
  bool Begin(const CanvasSystem::Item& item);
  const Atlas::Region& RegionOf(const Texture& sprite, float pixelsPerTexel);
  const Glyph& GlyphOf(Font font, char32_t code);
  void AddQuad(const Quad& quad, const Atlas::Region& region, Color color, Vec2 edge = {},
               const Texture* whole = nullptr);
  // Puts what was being made into the atlas, and points the batches that waited for it there.
  void FinishMaking();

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
  std::vector<Making> making;
  Workers workers;  // last, so that it stops before what its jobs fill

  // Of the item being painted.
  UiState state;
  Mat4 localToClip;
  float pixelsPerUnit = 1;
};

}  // namespace tovake
