#pragma once

#include <string>

#include "platform/graphics/renderers.h"

namespace tovake {

// Static scenery drawn as text, one character for each cell, centred on its object with the first row furthest along
// +z. Its meshes are merged into one, and its solid cells into a few box colliders.
class TileMap : public Renderer {
 public:
  struct Tile {
    static void Describe(Type<Tile>& type);

    std::vector<Ref<Mesh>> meshes;  // each cell takes one of these, and one of the colours
    std::vector<Color> colors;
    bool checkered = false;  // colours alternate, and are not drawn by chance
    float turn = 0;          // each is turned, moved and scaled by chance, up to this much either way
    float shift = 0;
    float grow = 0;
    bool solid = false;
  };

  static void Describe(Type<TileMap>& type);
  bool Draw(DrawList& list) override;

  std::string map;  // a '.' with no entry in the legend is an empty cell
  Dictionary<std::string, Tile> legend;
  bool symmetric = false;  // the last row is the middle one, and the map goes on turned half about its centre
  int margin = 0;          // rings of cells around the map, all of the tile `outside`
  std::string outside;
  float cellSize = 1;
  float wallHeight = 2.5f;
  bool castsShadow = true;

 private:
  struct Grid;

  void OnLoaded() override;
  Shading PlainShading() const override { return {.outlineWidth = 0.045f, .rim = 0}; }
  Grid ReadGrid() const;
  void AddColliders(Grid grid);
  void Merge(const Grid& grid);

  std::unique_ptr<Mesh> merged;  // in world space, with a part for each patch of ground
  std::vector<Bounds> partBounds;
  std::vector<uint32_t> partsInView;
};

}  // namespace tovake
