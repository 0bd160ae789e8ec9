#pragma once

#include <optional>
#include <span>

#include "platform/graphics/images/pixels.h"

namespace tovake {

class Texture;
struct DrawList;

// What a platform with a screen provides. Where there is none, nothing that is only seen does any work: the device
// is what runs the frame's Present hooks.
class GraphicsDevice {
 public:
  GraphicsDevice();
  virtual ~GraphicsDevice() = default;

  virtual void Draw(const DrawList& list) = 0;
  // Any kind of texture, stretched to `size`.
  virtual Pixels Rasterize(const Texture& texture, Vec2Int size) = 0;
  // Reads a PNG or JPEG file.
  virtual std::optional<Pixels> DecodeImage(std::span<const uint8_t> file) = 0;
};

}  // namespace tovake
