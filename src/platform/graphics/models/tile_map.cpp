/*
 * Turns a text map into wall colliders and one merged mesh. Loading reads the grid and adds the
 * colliders; the first drawing reads it again and merges the tiles' meshes patch by patch, so that
 * later drawings only pick the patches in view. The part ends and the patches' bounds are kept in
 * one order, so a patch has the same number in both.
 */
#include "platform/graphics/models/tile_map.h"

#include <map>

#include "platform/data/describe.h"
#include "platform/graphics/draw_list.h"
#include "platform/physics/collider.h"
#include "platform/text/strings.h"

namespace tovake {

struct TileMap::Grid {
  const Tile*& At(int column, int row) { return tiles[column + row * size.x]; }
  const Tile* At(int column, int row) const { return tiles[column + row * size.x]; }
  // The middle of the grid is the origin, and rows run toward -z. With 5 columns 1 wide, column 0
  // is at x = -2. Halves are allowed, for the centre of a block of cells.
  Vec3 CenterOf(Vec2 cell) const {
    const Vec2 fromMiddle = (cell - Vec2(size - 1) / 2.0f) * cellSize;
    return {fromMiddle.x, 0, -fromMiddle.y};
  }

  Vec2Int size;
  float cellSize;
  std::vector<const Tile*> tiles;
};

void TileMap::Tile::Describe(Type<Tile>& type) {
  type.FIELD(meshes).FIELD(colors).FIELD(checkered).FIELD(turn).FIELD(shift).FIELD(grow).FIELD(solid);
}

void TileMap::Describe(Type<TileMap>& type) {
  type.Extends<Renderer>().FIELD(map).FIELD(legend).FIELD(symmetric).FIELD(margin).FIELD(outside);
  type.FIELD(cellSize).FIELD(wallHeight).FIELD(castsShadow);
}
REGISTER_TYPE(TileMap);

void TileMap::OnLoaded() { AddColliders(ReadGrid()); }

TileMap::Grid TileMap::ReadGrid() const {
  std::vector<std::string> rows = Split(Trim(map), '\n');
  if (rows.empty() || margin < 0) throw DataError("a tile map needs at least one row, and a margin of 0 or more");
  // Adds the rows again in reverse order and backwards, all but the last, which becomes the
  // middle: "ab", "cd" is followed by "ba".
  for (size_t i = rows.size() - 1; symmetric && i-- > 0;) rows.push_back({rows[i].rbegin(), rows[i].rend()});

  const auto find = [this](const std::string& symbol) {
    const Tile* tile = legend.Find(symbol);
    // "." need not be in the legend, and then leaves the cell empty.
    if (!tile && symbol != ".") throw DataError("the legend has no tile '" + symbol + "'");
    return tile;
  };
  const Vec2Int inner(rows[0].size(), rows.size());
  Grid grid{inner + 2 * margin, cellSize};
  grid.tiles.resize(grid.size.x * grid.size.y, margin > 0 ? find(outside) : nullptr);
  for (int row = 0; row < inner.y; ++row) {
    if (std::ssize(rows[row]) != inner.x) throw DataError(fmt::format("row {} is not as long as the first", row + 1));
    for (int column = 0; column < inner.x; ++column) grid.At(column + margin, row + margin) = find({rows[row][column]});
  }
  return grid;
}

// Each box grows right and then down as far as it can, so that a straight wall has no seam to catch on.
void TileMap::AddColliders(Grid grid) {
  const auto isSolid = [&](int from, int to, int row) {
    // Has to come first, as the pointers below must stay within the grid.
    if (to >= grid.size.x || row >= grid.size.y) return false;
    return std::all_of(&grid.At(from, row), &grid.At(to, row) + 1,
                       [](const Tile* tile) { return tile && tile->solid; });
  };
  for (int row = 0; row < grid.size.y; ++row) {
    for (int column = 0; column < grid.size.x; ++column) {
      if (!isSolid(column, column, row)) continue;
      // With ### above #.., the first box takes the whole top row, cannot grow down, and leaves
      // the # below for a box of its own.
      Vec2Int last(column, row);
      while (isSolid(column, last.x + 1, row)) ++last.x;
      while (isSolid(column, last.x, last.y + 1)) ++last.y;
      // Covered cells are emptied so that the scan does not start on them again; only this
      // function's own copy of the grid changes.
      for (int y = row; y <= last.y; ++y) std::fill(&grid.At(column, y), &grid.At(last.x, y) + 1, nullptr);

      auto& box = GetGameObject().AddComponent<BoxCollider>();
      box.center = grid.CenterOf(Vec2(column + last.x, row + last.y) / 2.0f) + kUp * (wallHeight / 2);
      box.size = {(last.x - column + 1) * cellSize, wallHeight, (last.y - row + 1) * cellSize};
    }
  }
}

// The cells are gathered by patch first, so that the merged mesh is written once, into room of the right size.
void TileMap::Merge(const Grid& grid) {
  constexpr float kPatchSize = 3;
  struct Piece {
    const Geometry* geometry;
    Mat4 matrix;
    Color tint;
  };
  std::map<std::pair<int, int>, std::vector<Piece>> byPatch;
  // The seed is the number of cells, so the same map is given the same choices each time.
  Random random(grid.tiles.size());
  const auto eitherWay = [&](float most) { return random.Range(-most, most); };
  const auto anyOf = [&](const auto& choices) { return choices[random.Range(0, static_cast<int>(choices.size()))]; };

  size_t vertexCount = 0, indexCount = 0;
  for (int row = 0; row < grid.size.y; ++row) {
    for (int column = 0; column < grid.size.x; ++column) {
      const Tile* tile = grid.At(column, row);
      const Mesh* mesh = tile && !tile->meshes.empty() ? anyOf(tile->meshes).Get() : nullptr;
      if (!mesh) continue;
      Color tint = kWhite;
      if (!tile->colors.empty()) {
        tint = tile->checkered ? tile->colors[(column + row) % tile->colors.size()] : anyOf(tile->colors);
      }
      const Vec3 place = grid.CenterOf(Vec2(column, row)) + Vec3{eitherWay(tile->shift), 0, eitherWay(tile->shift)};
      const Quat turn = AngleAxis(eitherWay(tile->turn), kUp);
      // The object's own place goes into the vertices here, which is why Draw passes an identity
      // matrix; moving the object afterwards does not move the tiles.
      const Mat4 matrix = GetTransform().LocalToWorld() * ComposeMatrix(place, turn, Vec3(1 + eitherWay(tile->grow)));
      const Geometry& geometry = mesh->Coarse().GetGeometry();
      vertexCount += geometry.vertices.size();
      indexCount += geometry.indices.size();
      byPatch[{RoundToInt(place.x / kPatchSize), RoundToInt(place.z / kPatchSize)}].push_back(
          {&geometry, matrix, tint});
    }
  }

  Geometry whole;
  whole.vertices.reserve(vertexCount);
  whole.indices.reserve(indexCount);
  for (const auto& [place, pieces] : byPatch) {
    // Emptied so that Append measures this patch alone; the earlier bounds are joined in again
    // afterwards. On the first patch they are empty, and adding their reversed limits would
    // stretch the box to the largest floats.
    const Bounds before = std::exchange(whole.bounds, {});
    for (const Piece& piece : pieces) whole.Append(*piece.geometry, piece.matrix, piece.tint);
    whole.partEnds.push_back(static_cast<uint32_t>(whole.indices.size()));
    partBounds.push_back(whole.bounds);
    if (!before.IsEmpty()) whole.bounds.Add(before.min), whole.bounds.Add(before.max);
  }
  merged = std::make_unique<Mesh>(std::move(whole));
}

bool TileMap::Draw(DrawList& list) {
  if (!merged) Merge(ReadGrid());
  partsInView.clear();
  for (uint32_t i = 0; i < partBounds.size(); ++i) {
    // A patch out of view still counts when its shadow may fall into it.
    if (list.view.Sees(castsShadow ? list.view.WithShadow(partBounds[i]) : partBounds[i])) partsInView.push_back(i);
  }
  if (partsInView.empty()) return false;

  const Mat4 inPlace;
  MeshDraw& draw = list.Add(*merged, ShadingAt(0), {&inPlace, 1}, sortingLayer);
  draw.castsShadow = castsShadow;
  draw.parts = partsInView;
  return true;
}

}  // namespace tovake
