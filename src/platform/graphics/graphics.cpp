/*
 * Builds and draws one list per enabled camera, in the order of the camera list. The same list is
 * cleared and refilled each time, so a device has to finish with it within Draw. Renderers report
 * whether they drew anything, and that becomes their visible flag.
 */
#include "platform/graphics/graphics.h"

#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/renderers.h"

namespace tovake {
namespace {

// How bright the scene still is with the sun off.
constexpr float kAmbientLight = 0.3f;

}  // namespace

void Graphics::Render(GraphicsDevice& device) {
  // Cleared once before all cameras and then only or-ed, so a renderer seen by any camera counts
  // as visible.
  for (Renderer* renderer : renderers) renderer->visible = false;
  for (const Camera* camera : cameras) {
    list.Clear();
    list.view = camera->GetView();
    if (!lights.empty()) {
      const Light& sun = *lights.back();
      list.view.toLight = -sun.GetTransform().Forward();
      // An intensity of 0 leaves 0.3 of the sun's colour, 0.5 gives 0.65, and 2 goes on to 1.7.
      list.view.lightColor = sun.color * LerpUnclamped(kAmbientLight, 1.0f, sun.intensity);
    }
    for (Renderer* renderer : renderers) {
      if (!camera->cullingMask.Contains(renderer->GetGameObject().layer)) continue;
      Guarded(renderer, [&] { renderer->visible |= renderer->Draw(list); });
    }
    list.Sort();
    device.Draw(list);
  }
}

const Mesh& Graphics::UnitQuad() {
  if (!unitQuad) unitQuad = std::make_unique<Mesh>(Shape::Parse("quad 1 1 turn -90 0 0").Build(kWhite, kWhite));
  return *unitQuad;
}

}  // namespace tovake
