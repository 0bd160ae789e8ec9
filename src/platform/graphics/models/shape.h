// The rounded primitives that models are assembled from, each written as one line of text. See docs/graphics.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/models/geometry.h"

namespace tovake {

struct Shape {
  enum class Kind { Ball, Dome, Box, Cylinder, Cone, Ring, Limb, Plate, Disc, Quad };

  // Throws std::invalid_argument with what is wrong in the line.
  static Shape Parse(std::string_view line);

  // The shape with all its copies, shaded from `bottom` to `top`.
  Geometry Build(Color bottom, Color top) const;

  Kind kind = Kind::Ball;
  std::vector<float> numbers;  // those that follow the kind
  std::string color;           // "#rrggbb" or a name in the mesh's palette
  std::string fade;            // the colour at the far end, when it differs

  Vec3 at;
  Vec3 turn;
  Vec3 scale{1};
  float round = 0;   // radius of the edges of a box or cylinder
  float taper = 1;   // width of the top over that of the bottom
  float arc = 360;   // centred on +z
  float hole = 0;    // inner diameter of a disc
  int sides = 0;     // 0 suits the number to the size
  float detail = 1;  // scales that number
  bool flat = false;
  bool glow = false;
  bool bare = false;  // no outline

  // Copies, made in this order.
  int rowCount = 1;
  Vec3 rowStep;
  int around = 1;
  bool mirror = false;
};

}  // namespace tovake
