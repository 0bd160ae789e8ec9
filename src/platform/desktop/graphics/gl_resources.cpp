#include "platform/desktop/graphics/gl_resources.h"

#include <cstddef>

namespace tovake {
namespace {

enum class TriangleRole { Outlined, Raised, OnGround };

TriangleRole RoleOf(const Geometry& geometry, size_t firstIndex) {
  constexpr float kGroundHeight = 0.06f;
  bool raised = false;
  for (size_t i = firstIndex; i < firstIndex + 3; ++i) {
    const Vertex& vertex = geometry.vertices[geometry.indices[i]];
    if (vertex.outline != Vec3()) return TriangleRole::Outlined;
    raised |= vertex.position.y > kGroundHeight;
  }
  return raised ? TriangleRole::Raised : TriangleRole::OnGround;
}

}  // namespace

GlMesh::GlMesh(const Geometry& geometry) {
  // Sorted so that the extra passes draw a prefix. The order within a role stays, for blended layers rely on it.
  std::vector<uint32_t> sorted;
  const auto take = [&](TriangleRole role) {
    for (size_t i = 0; i < geometry.indices.size(); i += 3) {
      if (RoleOf(geometry, i) == role) sorted.insert(sorted.end(), &geometry.indices[i], &geometry.indices[i] + 3);
    }
    return static_cast<GLsizei>(sorted.size());
  };
  outlinedCount = take(TriangleRole::Outlined);
  raisedCount = take(TriangleRole::Raised);
  indexCount = take(TriangleRole::OnGround);

  glBindVertexArray(layout);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBufferData(GL_ARRAY_BUFFER, geometry.vertices.size() * sizeof(Vertex), geometry.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sorted.size() * sizeof(uint32_t), sorted.data(), GL_STATIC_DRAW);
  SetVertexAttribute(0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
  SetVertexAttribute(1, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
  SetVertexAttribute(2, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, outline));
  SetVertexAttribute(3, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
  SetVertexAttribute(4, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, color));
  SetVertexAttribute(5, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, glow));
  glBindVertexArray(0);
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
  if (mipmap) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glTexParameteri(GL_TEXTURE_2D, axis, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
  return texture;
}

}  // namespace tovake
