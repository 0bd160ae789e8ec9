/*
 * Turns geometry and pixels into buffers and textures that the driver can draw from. The GlMesh
 * constructor uploads the vertices and sorts the triangles by part and role in memory; the index
 * buffer is filled later, when Bind meets a selection of parts that differs from the last one.
 * Upload weighs colours by alpha before it builds the smaller levels, so clear texels add no
 * colour when Halved averages them.
 */
#include "platform/desktop/graphics/gl_resources.h"

#include <algorithm>
#include <cstddef>

namespace tovake {
namespace {

// One vertex is enough to decide: an outline makes the triangle kOutlined, and without one a
// single vertex above the limit makes it kRaised. Heights of 0, 0.05 and 0.07 give kRaised.
GlMesh::Role RoleOf(const Geometry& geometry, size_t firstIndex) {
  constexpr float kGroundHeight = 0.06f;
  bool raised = false;
  for (size_t i = firstIndex; i < firstIndex + 3; ++i) {
    const Vertex& vertex = geometry.vertices[geometry.indices[i]];
    if (vertex.outline != Vec3()) return GlMesh::kOutlined;
    raised |= vertex.position.y > kGroundHeight;
  }
  return raised ? GlMesh::kRaised : GlMesh::kOnGround;
}

// Each texel averages the two by two that it covers; a side of odd length leaves out its last row or column.
std::vector<Color32> Halved(const std::vector<Color32>& texels, Vec2Int size, Vec2Int half) {
  std::vector<Color32> result;
  result.reserve(static_cast<size_t>(half.x) * half.y);
  for (int y = 0; y < half.y; ++y) {
    // The clamp matters when a side is already 1 long: both rows are then row 0, counted twice,
    // and the sum still has four terms.
    const int rows[] = {std::min(2 * y, size.y - 1) * size.x, std::min(2 * y + 1, size.y - 1) * size.x};
    for (int x = 0; x < half.x; ++x) {
      const int columns[] = {std::min(2 * x, size.x - 1), std::min(2 * x + 1, size.x - 1)};
      std::array<int, 4> sums{};
      for (const int row : rows) {
        for (const int column : columns) {
          const Color32 texel = texels[static_cast<size_t>(row) + static_cast<size_t>(column)];
          sums[0] += texel.r, sums[1] += texel.g, sums[2] += texel.b, sums[3] += texel.a;
        }
      }
      // Adding 2 rounds to the nearest: a sum of 7 gives 2, not 1.
      const auto mean = [](int sum) { return static_cast<uint8_t>((sum + 2) / 4); };
      result.push_back({mean(sums[0]), mean(sums[1]), mean(sums[2]), mean(sums[3])});
    }
  }
  return result;
}

}  // namespace

GlMesh::GlMesh(const Geometry& geometry) {
  allParts.resize(std::max<size_t>(1, geometry.partEnds.size()));
  // partEnds holds the index at which each part stops, in rising order. With ends of 6 and 12, the
  // triangles at 0 and 3 go to part 0, and the one at 6 moves on to part 1.
  for (size_t i = 0, part = 0; i < geometry.indices.size(); i += 3) {
    while (part + 1 < allParts.size() && i >= geometry.partEnds[part]) ++part;
    std::vector<uint32_t>& ofRole = allParts[part][RoleOf(geometry, i)];
    ofRole.insert(ofRole.end(), &geometry.indices[i], &geometry.indices[i] + 3);
  }

  glBindVertexArray(layout);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, geometry.vertices.size() * sizeof(Vertex), geometry.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so Select fills the right index buffer as long as
  // layout is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  SetVertexAttribute(0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
  SetVertexAttribute(1, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
  SetVertexAttribute(2, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, outline));
  SetVertexAttribute(3, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
  SetVertexAttribute(4, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
  SetVertexAttribute(5, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, glow));
}

GLsizei GlMesh::Bind(std::span<const uint32_t> parts, Role lastRole) {
  static constexpr uint32_t kWhole[] = {0};
  // No selection means part 0, which is the whole of a mesh without partEnds. It also differs from
  // the empty selectedParts of a new mesh, so the first Bind fills the index buffer.
  if (parts.empty()) parts = kWhole;
  glBindVertexArray(layout);
  if (!std::ranges::equal(parts, selectedParts)) Select(parts);
  return roleEnds[lastRole];
}

void GlMesh::Select(std::span<const uint32_t> parts) {
  selectedParts.assign(parts.begin(), parts.end());
  selectedIndices.clear();
  for (int role = 0; role < kRoleCount; ++role) {
    for (const uint32_t part : parts) {
      const std::vector<uint32_t>& indices = allParts[part][role];
      selectedIndices.insert(selectedIndices.end(), indices.begin(), indices.end());
    }
    // Two outlined triangles, one raised and three on the ground give ends of 6, 9 and 18.
    roleEnds[role] = static_cast<GLsizei>(selectedIndices.size());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, selectedIndices.size() * sizeof(uint32_t), selectedIndices.data(),
               allParts.size() > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

GlTexture Upload(const Pixels& pixels, bool mipmap, bool repeat) {
  std::vector<Color32> rows;
  rows.reserve(pixels.colors.size());
  for (int y = pixels.size.y - 1; y >= 0; --y) {
    for (int x = 0; x < pixels.size.x; ++x) {
      const Color32 color = pixels.At(x, y);
      const auto weigh = [&](uint8_t channel) { return static_cast<uint8_t>(channel * color.a / 255); };
      rows.push_back({weigh(color.r), weigh(color.g), weigh(color.b), color.a});
    }
  }

  GlTexture texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.size.x, pixels.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The smaller levels are made here and not by the driver: a software driver would first build a program for that,
  // which takes longer than the averaging itself.
  Vec2Int size = pixels.size;
  // The levels have to go down to 1 by 1, or the texture is incomplete: 5 by 2 is followed by 2 by
  // 1 and then 1 by 1.
  for (int level = 1; mipmap && (size.x > 1 || size.y > 1); ++level) {
    const Vec2Int half(std::max(size.x / 2, 1), std::max(size.y / 2, 1));
    rows = Halved(rows, size, half);
    size = half;
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  }
  // GL's default filter expects smaller levels, so a texture without them has to be given
  // GL_LINEAR.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glTexParameteri(GL_TEXTURE_2D, axis, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  return texture;
}

}  // namespace tovake
