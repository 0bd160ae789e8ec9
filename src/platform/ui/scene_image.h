#pragma once

#include "platform/graphics/renderers.h"

namespace tovake {

class Image;

// Draws an Image as a part of the 3D scene, where a world canvas would lie over everything: for gauges on the ground.
// The image needs a RectTransform, and no canvas.
class SceneImage : public Renderer {
 public:
  static void Describe(Type<SceneImage>& type);
  bool Draw(DrawList& list) override;

  Ref<Image> image;
};

}  // namespace tovake
