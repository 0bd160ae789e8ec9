#pragma once

#include "platform/data/named_enum.h"
#include "platform/math/math.h"

namespace tovake {

class Reader;
struct Node;
template <class T>
class Type;

NAMED_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

// The point of a box that an alignment names, from (0, 0) at the bottom left to (1, 1).
inline Vec2 AlignmentPoint(Alignment alignment) {
  const int index = static_cast<int>(alignment);
  const int column = index % 3;
  const int row = index / 3;
  return {0.5f * column, 1 - 0.5f * row};
}

// Widths along the four edges of a box. In data: one number, [horizontal, vertical] or [left, top, right, bottom].
struct Border {
  static void Describe(Type<Border>& type);
  void ReadShortForm(const Node& node, Reader& reader);

  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  Vec2 Size() const { return {left + right, top + bottom}; }
  Rect Inset(Rect rect) const { return {rect.min + Vec2(left, bottom), rect.max - Vec2(right, top)}; }
};

}  // namespace tovake
