/*
 * Builds new pixel arrays by turning or scaling old ones, makes textures from PVR or Base64 bytes,
 * and runs two effects frame by frame. Rotation and both scalers give Generate a function that
 * finds the source colour for each output pixel, and IsWhole first confirms that the source holds
 * as many colours as its size promises. Scaling to an unchanged size skips that check. The effects
 * are routines that add up frame time until their duration is used up.
 */
#include "framework/core/visuals/texture_helpers.h"

#include "platform/graphics/renderers.h"
#include "platform/text/base64.h"

namespace tovake {
namespace {

template <class PixelAt>
Pixels Generate(Vec2Int size, const PixelAt& pixelAt) {
  Pixels pixels{size, {}};
  pixels.colors.reserve(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) pixels.colors.push_back(pixelAt(x, y));
  }
  return pixels;
}

bool IsWhole(const Pixels& pixels, int leastSide) {
  // The product is taken in 64 bits, since two large sides would overflow an int.
  const bool whole = std::min(pixels.size.x, pixels.size.y) >= leastSide &&
                     std::ssize(pixels.colors) == int64_t{pixels.size.x} * pixels.size.y;
  if (!whole) LogError("The source image is incomplete, or smaller than {0} by {0}.", leastSide);
  return whole;
}

template <class PixelAt>
std::optional<Pixels> Scale(Pixels& source, Vec2Int size, int leastSide, const PixelAt& pixelAt) {
  if (size.x < 1 || size.y < 1) {
    LogError("Invalid scale size.");
    return std::nullopt;
  }
  // Comes before the test of the source, so a 1 by 1 image asked for at 1 by 1 is returned even by
  // the bilinear scaler, which otherwise needs 2 by 2.
  if (size == source.size) return std::move(source);
  return IsWhole(source, leastSide) ? std::optional(Generate(size, pixelAt)) : std::nullopt;
}

// The caller makes sure that four bytes exist from `at`. Bytes 0, 1, 0, 0 give 256, and a last
// byte of 128 or more gives a negative number.
int32_t ReadLittleEndian(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
}

}  // namespace

namespace TextureTransformUtility {

Pixels RotatePixels(const Pixels& original, float degrees) {
  if (!IsWhole(original, 0) || !std::isfinite(degrees)) return {};
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const Vec2 old = original.size, center = old / 2.0f;
  // The bounds of the turned rectangle: 4 by 2 at 90 degrees becomes 2 by 4.
  const Vec2Int size(std::abs(c) * old.x + std::abs(s) * old.y, std::abs(s) * old.x + std::abs(c) * old.y);
  const Vec2 offset = (size - original.size) / 2;
  // Folds the shift to the centre and back into one constant, so that the inverse rotation below
  // turns about the image's centre.
  const Vec2 base(center.x * c - center.y * s - center.x, center.x * s + center.y * c - center.y);
  return Generate(size, [&](int x, int y) {
    const Vec2 p = base + Vec2(x, y) - offset;
    // Goes from output to source, so that no output pixel is left without a value.
    const Vec2Int source(c * p.x + s * p.y, -s * p.x + c * p.y);
    return Rect{{0, 0}, old}.Contains(source) ? original.At(source.x, source.y) : Color32{};
  });
}

void ScaleTexture(ScaleType scaleType, Texture& targetTexture, int newWidth, int newHeight) {
  std::optional<Pixels> scaled;
  if (scaleType == ScaleType::Point) scaled = PointScalePixels(targetTexture, newWidth, newHeight);
  if (scaleType == ScaleType::Bilinear) scaled = BilinearScalePixels(targetTexture, newWidth, newHeight);
  if (scaled) targetTexture.SetPixels(std::move(*scaled));
}

std::optional<Pixels> PointScalePixels(Pixels pixels, int newWidth, int newHeight) {
  return Scale(pixels, {newWidth, newHeight}, 1, [&](int64_t x, int64_t y) {
    // 64-bit x and y keep the products from overflowing. From width 4 to 2, columns 0 and 1 read 0
    // and 2.
    return pixels.At(static_cast<int>(x * pixels.size.x / newWidth), static_cast<int>(y * pixels.size.y / newHeight));
  });
}

std::optional<Pixels> PointScalePixels(const Texture& targetTexture, int newWidth, int newHeight) {
  return PointScalePixels(targetTexture.GetPixels(), newWidth, newHeight);
}

std::optional<Pixels> BilinearScalePixels(Pixels pixels, int newWidth, int newHeight) {
  return Scale(pixels, {newWidth, newHeight}, 2, [&](int x, int y) {
    // From width 3 to 4 the step is 2 / 4, so the columns read at 0, 0.5, 1 and 1.5.
    const Vec2 place = 1.0f / (Vec2(newWidth, newHeight) / Vec2(pixels.size - 1)) * Vec2(x, y);
    // Stops one short of the last column, so that `left + 1` exists.
    const int left = std::min(FloorToInt(place.x), pixels.size.x - 2);
    const int top = std::min(FloorToInt(place.y), pixels.size.y - 2);
    const auto inRow = [&](int row) {
      return ColorLerpUnclamped(pixels.At(left, row), pixels.At(left + 1, row), place.x - left);
    };
    return ColorLerpUnclamped(inRow(top), inRow(top + 1), place.y - top);
  });
}

std::optional<Pixels> BilinearScalePixels(const Texture& targetTexture, int newWidth, int newHeight) {
  return BilinearScalePixels(targetTexture.GetPixels(), newWidth, newHeight);
}

Color32 ColorLerpUnclamped(Color32 c1, Color32 c2, float value) {
  // Goes through int because converting a float beyond the range of uint8_t directly is undefined.
  // From 0 to 255, 0.5 gives 127, while 1.5 gives 382, which wraps to 126.
  const auto lerp = [value](int a, int b) { return static_cast<uint8_t>(static_cast<int>(a + (b - a) * value)); };
  return {lerp(c1.r, c2.r), lerp(c1.g, c2.g), lerp(c1.b, c2.b), lerp(c1.a, c2.a)};
}

}  // namespace TextureTransformUtility

std::unique_ptr<Texture> TextureUtility::LoadPVRTexture(std::span<const uint8_t> dataBytes, TextureFormat textureFormat,
                                                        bool mipmap, bool linear) {
  constexpr size_t kHeaderSize = 52, kHeightAt = 24, kWidthAt = 28, kMetadataSizeAt = 48;
  const auto refuse = [] {
    LogError("The PVR container is incomplete.");
    return nullptr;
  };
  if (dataBytes.size() < kHeaderSize) return refuse();
  const Vec2Int size(ReadLittleEndian(dataBytes, kWidthAt), ReadLittleEndian(dataBytes, kHeightAt));
  const auto metadataSize = static_cast<uint32_t>(ReadLittleEndian(dataBytes, kMetadataSizeAt));
  if (size.x < 1 || size.y < 1 || metadataSize > dataBytes.size() - kHeaderSize) return refuse();

  const std::span<const uint8_t> pixelData = dataBytes.subspan(kHeaderSize + metadataSize);
  const size_t bitsPerPixel = textureFormat == TextureFormat::PVRTC_RGBA4 ? 4 : 32;
  // The least that the full-size picture needs: 256 by 256 at 4 bits takes 32768 bytes.
  if (pixelData.size() * 8 / bitsPerPixel < static_cast<uint64_t>(size.x) * size.y) return refuse();
  auto texture = std::make_unique<Texture>(size, textureFormat, mipmap, linear);
  texture->LoadRawData(pixelData);
  return texture;
}

std::unique_ptr<Texture> TextureUtility::CreateTextureFromBase64String(std::string_view value) {
  const std::optional<std::vector<uint8_t>> bytes = DecodeBase64(value);
  if (!bytes) {
    LogError("The image is not valid Base64.");
    return nullptr;
  }
  auto texture = std::make_unique<Texture>(Vec2Int(1, 1), TextureFormat::ARGB32);
  texture->LoadImage(*bytes);
  return texture;
}

Routine RendererHelper::Crossfade(Ref<Renderer> renderer, Ref<Texture> targetTexture, float duration) {
  const Ref<Material> material = renderer->GetMaterial();
  if (!material->HasProperty("_Blend")) {
    LogError("Crossfade function requires shader which has the _Blend property.");
    co_return;
  }
  material->secondTexture = targetTexture;
  // The cap makes the last blend exactly 1, and the wait after it leaves that up for a frame. A
  // duration of 0 skips the loop and its division.
  for (float elapsed = 0; elapsed < duration; co_await NextFrame()) {
    elapsed = std::min(elapsed + App().clock.deltaTime, duration);
    material->textureBlend = elapsed / duration;
  }
  // Swapped and set to 0 with no wait between, so that the target stays in view.
  std::swap(material->mainTexture, material->secondTexture);
  material->textureBlend = 0;
  co_await NextFrame();
}

Routine TransformUtility::SineMoveTowards(Ref<Transform> target, Vec3 to, float duration, float period, float amplitude,
                                          bool local) {
  const Vec3 from = local ? target->LocalPosition() : target->Position();
  for (float elapsed = 0; elapsed < duration; co_await NextFrame()) {
    elapsed = std::min(elapsed + App().clock.deltaTime, duration);
    const float progress = elapsed / duration;
    // The x travel is the full 3D distance: from the origin to (3, 4, 0) it ends at x = 5. With a
    // `period` of 2, y is back at its start halfway and at the end.
    const Vec3 position(from.x + progress * Distance(from, to), from.y + amplitude * std::sin(progress * period * kPi),
                        0);
    local ? target->SetLocalPosition(position) : target->SetPosition(position);
  }
}

}  // namespace tovake
