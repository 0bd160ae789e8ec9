#pragma once

#include <vector>

#include "platform/graphics/draw_list.h"

namespace tovake {

class Camera;
class GraphicsDevice;
class Light;
class Renderer;

// Knows what is enabled, and turns it into one draw list for each camera: App().Get<Graphics>().
class Graphics : public Object {
 public:
  void Render(GraphicsDevice& device);
  // A square of side 1 in the xy plane, facing -z.
  const Mesh& UnitQuad();

  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<Renderer*> renderers;
  uint64_t lastEffectSeed = 0;

 private:
  DrawList list;
  std::unique_ptr<Mesh> unitQuad;
};

}  // namespace tovake
