#include "platform/graphics/graphics_device.h"

#include "platform/scene/world.h"

namespace tovake {

GraphicsDevice::GraphicsDevice() {
  // Once for the run: a device may stand in for another, which has run them since.
  if (App().Find<GraphicsDevice>()) return;
  App().Phase(FramePhase::Effects).Subscribe(Owner::WholeRun(), [] { App().GetWorld().RunHook(FrameHook::Present); });
}

}  // namespace tovake
