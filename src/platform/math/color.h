/*
 * A plain colour value whose arithmetic treats the four channels alike and does not clamp them.
 */
#pragma once

#include <optional>
#include <string_view>

namespace tovake {

// sRGB with straight alpha, each channel from 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  // Reads "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
  static std::optional<Color> FromHex(std::string_view text);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // May leave the range 0 to 1: kWhite + kWhite is 2 in each channel, alpha included.
  Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
  Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
  Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
  // Fades alpha too: kWhite * 0.5f is {0.5, 0.5, 0.5, 0.5}. Use WithAlpha afterwards to keep the
  // opacity.
  Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
  bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace tovake
