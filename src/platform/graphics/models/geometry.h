#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/graphics/images/pixels.h"

namespace tovake {

// An axis-aligned box, empty until a point is added.
struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  bool IsEmpty() const { return min.x > max.x; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return IsEmpty() ? Vec3(0) : max - min; }
  void Add(Vec3 point);
  Bounds Transformed(const Mat4& matrix) const;
};

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec3 outline;  // the way this vertex moves to make the outline; zero for none
  Vec2 uv;
  Color32 color{255, 255, 255, 255};
  float glow = 0;  // 1 ignores the light
  float bone = 0;  // the matrix that moves it in a skinned mesh
};

// Triangles, clockwise seen from outside.
struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint32_t> partEnds;  // where in `indices` each part ends, for a mesh that is drawn in part
  Bounds bounds;

  // Adds a moved copy of `other`; a mirroring matrix keeps the outside outside.
  void Append(const Geometry& other, const Mat4& matrix = Mat4(), Color tint = kWhite);
};

}  // namespace tovake
