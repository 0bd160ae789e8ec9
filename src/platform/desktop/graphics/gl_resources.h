// The copies of meshes and textures that the graphics driver holds.
#pragma once

#include <unordered_map>

#include "platform/desktop/gl.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"

namespace tovake {

struct GlMesh {
  explicit GlMesh(const Geometry& geometry);

  GlVertexArray layout;
  GlBuffer vertices;
  GlBuffer indices;
  GLsizei indexCount = 0;
  GLsizei raisedCount = 0;    // the first so many can cast a shadow: the rest lie flat on the ground
  GLsizei outlinedCount = 0;  // and the first so many of those have an outline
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
