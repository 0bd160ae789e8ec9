#pragma once

#include <span>

#include "platform/data/asset.h"
#include "platform/graphics/images/pixels.h"

namespace tovake {

// Only the two uncompressed formats can be drawn on a desktop.
enum class TextureFormat { RGBA32, ARGB32, PVRTC_RGBA4 };

// An image held as pixels. In every texture coordinate v = 0 is the bottom edge.
class Texture : public Asset {
 public:
  static void Describe(Type<Texture>& type);

  Texture() = default;
  explicit Texture(Vec2Int size, TextureFormat format = TextureFormat::RGBA32, bool mipmap = false,
                   bool linear = false);

  // The image at its own size. One that has to be drawn first is transparent where there is no device.
  virtual Pixels GetPixels() const;
  // Replaces the image, and its size.
  void SetPixels(Pixels value);
  // Takes bytes that are already in this texture's format and size.
  void LoadRawData(std::span<const uint8_t> bytes);
  // Takes the image and size of a PNG or JPEG file. False, with nothing changed, when it cannot be decoded.
  bool LoadImage(std::span<const uint8_t> file);

  bool HoldsPixels() const { return !colors.empty(); }
  const std::vector<uint8_t>& CompressedData() const { return compressed; }
  // Differs after every change of the image.
  uint32_t Revision() const { return revision; }

  Vec2Int size{0, 0};
  TextureFormat format = TextureFormat::RGBA32;
  bool mipmap = true;
  bool linear = false;
  bool repeat = false;

 private:
  std::vector<Color32> colors;
  std::vector<uint8_t> compressed;
  uint32_t revision = 0;
};

}  // namespace tovake
