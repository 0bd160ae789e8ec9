/*
 * Computes boxes around moved points and merges triangle lists. Append copies vertices through the
 * matrix, shifts the indices past the vertices already present and widens the bounds, so that many
 * pieces can gather in one Geometry.
 */
#include "platform/graphics/models/geometry.h"

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace tovake {

void Bounds::Add(Vec3 point) {
  min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
  max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  // Without this an empty box would turn into a point, since its center and size both come to 0.
  if (IsEmpty()) return {};
  const Vec3 center = matrix * Vec4(Center(), 1);
  const Vec3 half = Size() * 0.5f;
  const Vec3 reach =
      glm::abs(Vec3(matrix[0])) * half.x + glm::abs(Vec3(matrix[1])) * half.y + glm::abs(Vec3(matrix[2])) * half.z;
  return {center - reach, center + reach};
}

void Geometry::Append(const Geometry& other, const Mat4& matrix, Color tint) {
  const glm::mat3 linear(matrix);
  const float determinant = glm::determinant(linear);
  // A flattening matrix has no inverse for the normals, so nothing is added.
  if (determinant == 0) return;
  const glm::mat3 forNormals = glm::transpose(glm::inverse(linear));

  const auto first = static_cast<uint32_t>(vertices.size());
  const bool moves = matrix != Mat4();
  for (Vertex vertex : other.vertices) {
    if (moves) {
      vertex.position = matrix * Vec4(vertex.position, 1);
      vertex.normal = Normalized(forNormals * vertex.normal);
      // The length is put back because it says how far the vertex moves.
      vertex.outline = Normalized(forNormals * vertex.outline) * Length(vertex.outline);
    }
    if (tint != kWhite) vertex.color = Color32::From(vertex.color.ToColor() * tint);
    bounds.Add(vertex.position);
    vertices.push_back(vertex);
  }
  // Mirroring reverses the winding, so corners 0, 1, 2 are then taken as 0, 2, 1.
  const int second = determinant < 0 ? 2 : 1;
  for (size_t i = 0; i < other.indices.size(); i += 3) {
    for (const int corner : {0, second, 3 - second}) indices.push_back(first + other.indices[i + corner]);
  }
}

}  // namespace tovake
