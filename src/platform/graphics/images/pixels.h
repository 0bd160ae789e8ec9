#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/math.h"

namespace tovake {

// A colour in four bytes, with straight alpha.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  static Color32 From(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Color32&) const = default;

 private:
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): it is never negative, and lround is a call for every pixel
  static uint8_t ToByte(float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); }
};

// An image in memory, top row first.
struct Pixels {
  Vec2Int size{0, 0};
  std::vector<Color32> colors;

  Color32 At(int x, int y) const { return colors[x + y * size.x]; }
};

}  // namespace tovake
