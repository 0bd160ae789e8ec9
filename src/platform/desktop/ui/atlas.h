#pragma once

#include <vector>

#include "platform/desktop/gl.h"
#include "platform/graphics/images/pixels.h"

namespace tovake {

// Packs small images into a few large textures, so that most of a screen is drawn in one call.
class Atlas {
 public:
  static constexpr int kPageSize = 2048;

  struct Region {
    GLuint texture = 0;
    Vec2 bottomLeft;  // the texture coordinates of those two corner pixels' centres
    Vec2 topRight;
  };

  // The pixels are stored as they are. Changes the bound texture.
  Region Add(const Pixels& pixels);
  size_t CountTexels() const;
  void Clear() { pages.clear(); }

 private:
  struct Shelf {
    int y;
    int height;
    int used;
  };
  struct Page {
    explicit Page(Vec2Int size);
    bool Allocate(Vec2Int wanted, Vec2Int& place);

    GlTexture texture;
    Vec2Int size;
    std::vector<Shelf> shelves;
  };

  std::vector<Page> pages;
};

}  // namespace tovake
