/*
 * Reads a hex colour with one or two digits per channel, returning none if the shape or a digit is
 * wrong.
 */
#include "platform/math/color.h"

#include <charconv>

namespace tovake {

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

  const size_t width = text.size() > 4 ? 2 : 1;
  // Alpha stays 1 when the text gives three channels.
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / width; ++i) {
    const char* digits = text.data() + i * width;
    unsigned value = 0;
    // Parsing stops at the first character that is not a hex digit, so "1g" ends early and is
    // refused.
    if (std::from_chars(digits, digits + width, value, 16).ptr != digits + width) return std::nullopt;
    // Both "#f00" and "#ff0000" give a red of 1.
    channels[i] = static_cast<float>(value) / (width == 2 ? 255.0f : 15.0f);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace tovake
