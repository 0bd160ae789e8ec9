#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/images/pixels.h"

namespace tovake {

namespace ColorExtension {

inline Color GetNewAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }

}  // namespace ColorExtension

namespace ColorHexConverter {

// "RRGGBB", without the alpha.
std::string ColorToHex(Color32 color);
// Reads the first six characters, with no '#'. None, after an error line, when they are not six hexadecimal digits.
std::optional<Color> HexToColor(std::string_view hex);

}  // namespace ColorHexConverter
}  // namespace tovake
