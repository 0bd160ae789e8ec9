#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/images/pixels.h"

namespace tovake {

// PNG or JPEG.
std::optional<Pixels> DecodeImageFile(std::span<const uint8_t> file);
// Stretched to exactly `size`.
std::optional<Pixels> DrawSvg(std::string_view svg, Vec2Int size);
[[nodiscard]] bool SavePng(const Pixels& pixels, const std::string& path);

// Each new pixel is the average of those that it covers, or the nearest one.
Pixels Resized(Pixels source, Vec2Int size);

}  // namespace tovake
