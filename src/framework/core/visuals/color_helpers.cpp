#include "framework/core/visuals/color_helpers.h"

#include "platform/scene/log.h"

namespace tovake::ColorHexConverter {

std::string ColorToHex(Color32 color) { return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

std::optional<Color> HexToColor(std::string_view hex) {
  constexpr size_t kDigits = 6;
  const auto color = hex.size() < kDigits ? std::nullopt : Color::FromHex(fmt::format("#{}", hex.substr(0, kDigits)));
  if (!color) LogError("A colour needs six hexadecimal digits: '{}'", hex);
  return color;
}

}  // namespace tovake::ColorHexConverter
