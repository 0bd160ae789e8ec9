// The copies of meshes and textures that the graphics driver holds.
#pragma once

#include <array>
#include <span>
#include <unordered_map>

#include "platform/desktop/gl.h"
#include "platform/graphics/images/texture.h"
#include "platform/graphics/models/mesh.h"

namespace tovake {

// Triangles are kept in order of role, so that the outline and shadow passes each draw a prefix of them.
class GlMesh {
 public:
  // A triangle with an outline also casts a shadow; one that lies on the ground does neither.
  enum Role { kOutlined, kRaised, kOnGround, kRoleCount };

  explicit GlMesh(const Geometry& geometry);

  // Binds it with only these parts, if it has parts. Gives the number of indices up to the end of `lastRole`.
  GLsizei Bind(std::span<const uint32_t> parts, Role lastRole);

 private:
  using Part = std::array<std::vector<uint32_t>, kRoleCount>;

  void Select(std::span<const uint32_t> parts);

  GlVertexArray layout;
  GlBuffer vertexBuffer;
  GlBuffer indexBuffer;
  std::vector<Part> allParts;
  std::vector<uint32_t> selectedParts;
  std::vector<uint32_t> selectedIndices;
  std::array<GLsizei, kRoleCount> roleEnds{};
};

// Premultiplied, bottom row first.
GlTexture Upload(const Pixels& pixels, bool mipmap, bool repeat);

// Keeps one T for each asset, until the asset changes or is destroyed.
template <class T>
class GlCache {
 public:
  template <class Make>
  T& Get(const Object& asset, uint32_t revision, const Make& make) {
    if (T* found = Find(asset, revision)) return *found;
    Entry entry{revision, make()};
    return entries.insert_or_assign(Ref<const Object>(asset), std::move(entry)).first->second.value;
  }

  T* Find(const Object& asset, uint32_t revision) {
    const auto found = entries.find(Ref<const Object>(asset));
    return found != entries.end() && found->second.revision == revision ? &found->second.value : nullptr;
  }

  void Drop(const Object& asset) { entries.erase(Ref<const Object>(asset)); }

  void DropOrphans() {
    std::erase_if(entries, [](const auto& entry) { return !entry.first; });
  }

 private:
  struct Entry {
    uint32_t revision;
    T value;
  };
  std::unordered_map<Ref<const Object>, Entry> entries;
};

}  // namespace tovake
