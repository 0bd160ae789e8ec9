// Pixel arrays are row by row. What is refused gives none, after an error line.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/graphics/images/texture.h"
#include "platform/scene/routine.h"

namespace tovake {

class Renderer;
class Transform;

namespace TextureTransformUtility {

enum class ScaleType { Point, Bilinear };

// The result is as large as the turned image's bounds, and clear in the corners.
Pixels RotatePixels(const Pixels& original, float degrees);

void ScaleTexture(ScaleType scaleType, Texture& targetTexture, int newWidth, int newHeight);
std::optional<Pixels> PointScalePixels(Pixels pixels, int newWidth, int newHeight);
std::optional<Pixels> PointScalePixels(const Texture& targetTexture, int newWidth, int newHeight);
// The source has to be at least 2 by 2.
std::optional<Pixels> BilinearScalePixels(Pixels pixels, int newWidth, int newHeight);
std::optional<Pixels> BilinearScalePixels(const Texture& targetTexture, int newWidth, int newHeight);

// Truncates, and wraps when `value` is outside 0 to 1.
Color32 ColorLerpUnclamped(Color32 c1, Color32 c2, float value);

}  // namespace TextureTransformUtility

namespace TextureUtility {

// Reads a version 3 container.
std::unique_ptr<Texture> LoadPVRTexture(std::span<const uint8_t> dataBytes,
                                        TextureFormat textureFormat = TextureFormat::PVRTC_RGBA4, bool mipmap = false,
                                        bool linear = true);
// A picture of 8 by 8 is taken for a placeholder.
inline bool IsInvalidWWWTexture(const Texture* texture) { return !texture || texture->size == Vec2Int(8, 8); }
// Of a PNG or JPEG file. The texture is 1 by 1 when the bytes are no image.
std::unique_ptr<Texture> CreateTextureFromBase64String(std::string_view value);

}  // namespace TextureUtility

namespace RendererHelper {

// Blends the renderer's own material from its main texture to another, and then swaps the two.
Routine Crossfade(Ref<Renderer> renderer, Ref<Texture> targetTexture, float duration);

}  // namespace RendererHelper

namespace TransformUtility {

// Moves along +x, in the plane z = 0, by the distance to `to`, while y goes through `period` half waves.
Routine SineMoveTowards(Ref<Transform> target, Vec3 to, float duration, float period, float amplitude,
                        bool local = true);

}  // namespace TransformUtility
}  // namespace tovake
