/*
 * Lets an Image paint itself into the draw list of the 3D scene. Draw wraps the list in a painter
 * that lives for that one call, and the image's quads end up as world space vertices in this
 * renderer's sorting layer. Place and rectangle come from the image's own object, not from the one
 * that holds the SceneImage.
 */
#include "platform/ui/scene_image.h"

#include "platform/data/describe.h"
#include "platform/graphics/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"

namespace tovake {
namespace {

class DrawListPainter final : public Painter {
 public:
  DrawListPainter(DrawList& list, const Transform& transform, int sortingLayer)
      : list(list), transform(transform), sortingLayer(sortingLayer) {}

  void DrawSprite(Texture* sprite, float, std::span<const Quad> quads, Color color) override {
    std::vector<QuadVertex>& vertices = list.Quads(sprite, sortingLayer).vertices;
    for (const Quad& quad : quads) {
      // A quad's corners go round, and a batch's go row by row.
      for (const int corner : {0, 1, 3, 2}) {
        // Corners lie in the object's plane, at z = 0, and are turned into world space here, so
        // the batch needs no matrix per image.
        vertices.push_back(
            {transform.TransformPoint({quad.corners[corner], 0}), quad.uvs[corner], Premultiplied(color)});
      }
    }
  }
  void DrawTexture(Texture& texture, const Quad& quad, Color color) override {
    DrawSprite(&texture, 1, {&quad, 1}, color);
  }
  // Glyphs are dropped: only quads reach the scene.
  void DrawGlyph(const PlacedGlyph&, Vec2, float, Color) override {}

 private:
  DrawList& list;
  const Transform& transform;
  int sortingLayer;
};

}  // namespace

void SceneImage::Describe(Type<SceneImage>& type) { type.Extends<Renderer>().FIELD(image); }
REGISTER_TYPE(SceneImage);

bool SceneImage::Draw(DrawList& list) {
  DrawListPainter painter(list, image->GetTransform(), sortingLayer);
  image->Paint(painter, LocalRect(image->GetTransform()));
  return true;
}

}  // namespace tovake
