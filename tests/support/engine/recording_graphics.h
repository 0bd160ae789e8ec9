#pragma once

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_device.h"
#include "platform/scene/application.h"

namespace tovake {

// A device that keeps what it is asked to draw, so that effects run in a test with no graphics driver.
class RecordingGraphics : public GraphicsDevice {
 public:
  static RecordingGraphics& Install() {
    return static_cast<RecordingGraphics&>(App().Provide<GraphicsDevice>(std::make_shared<RecordingGraphics>()));
  }

  // What the last camera sees now.
  const DrawList& Capture() {
    last = {};
    App().Get<Graphics>().Render(*this);
    return last;
  }

  void Draw(const DrawList& list) override { last = list; }
  Pixels Rasterize(const Texture&, Vec2Int size) override { return Texture(size).GetPixels(); }
  std::optional<Pixels> DecodeImage(std::span<const uint8_t>) override { return std::nullopt; }

 private:
  DrawList last;
};

}  // namespace tovake
