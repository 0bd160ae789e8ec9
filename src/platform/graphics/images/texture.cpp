/*
 * Stores an image either as colours or as compressed bytes. New contents pass through SetPixels,
 * which drops the compressed bytes and raises the revision. Decoding image files needs a graphics
 * device; raw data does not.
 */
#include "platform/graphics/images/texture.h"

#include "platform/data/describe.h"
#include "platform/graphics/graphics_device.h"
#include "platform/scene/application.h"

namespace tovake {

void Texture::Describe(Type<Texture>& type) { type.Extends<Asset>().FIELD(size).FIELD(repeat); }
REGISTER_TYPE(Texture);

Texture::Texture(Vec2Int size, TextureFormat format, bool mipmap, bool linear)
    : size(size), format(format), mipmap(mipmap), linear(linear) {}

Pixels Texture::GetPixels() const {
  Pixels pixels{size, colors};
  // Fills up with transparent black, so callers get size.x * size.y colours even from compressed
  // or short data.
  pixels.colors.resize(static_cast<size_t>(size.x) * size.y);
  return pixels;
}

void Texture::SetPixels(Pixels value) {
  size = value.size;
  colors = std::move(value.colors);
  compressed.clear();
  ++revision;
}

void Texture::LoadRawData(std::span<const uint8_t> bytes) {
  if (format == TextureFormat::PVRTC_RGBA4) {
    // SetPixels clears the compressed bytes, so it has to come before they are assigned.
    SetPixels({size, {}});
    compressed.assign(bytes.begin(), bytes.end());
    return;
  }
  Pixels pixels{size, {}};
  // Surplus bytes are ignored, and missing ones leave fewer colours than the size asks for.
  const size_t count = std::min(bytes.size() / 4, static_cast<size_t>(size.x) * size.y);
  for (size_t i = 0; i < count; ++i) {
    const auto b = bytes.subspan(i * 4, 4);
    // Other formats are read alpha first: the bytes 255, 10, 20, 30 become red 10, green 20, blue
    // 30 and alpha 255.
    pixels.colors.push_back(format == TextureFormat::RGBA32 ? Color32{b[0], b[1], b[2], b[3]}
                                                            : Color32{b[1], b[2], b[3], b[0]});
  }
  SetPixels(std::move(pixels));
}

bool Texture::LoadImage(std::span<const uint8_t> file) {
  GraphicsDevice* device = App().Find<GraphicsDevice>();
  std::optional<Pixels> pixels = device ? device->DecodeImage(file) : std::nullopt;
  if (pixels) SetPixels(std::move(*pixels));
  // Moving the pixels out leaves the optional engaged, so this still tells whether decoding
  // worked. On failure the texture keeps its old contents.
  return pixels.has_value();
}

}  // namespace tovake
