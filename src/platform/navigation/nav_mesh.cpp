/*
 * Turns floor outlines, less the obstacles, into a Detour mesh and answers queries on it. The
 * constructor has Recast rasterize the floors, cut and shrink the walkable area and trace it into
 * polygons, which Detour then packs into its own data. Only when all of that succeeds is there a
 * query object, so both public methods check for it first. They share Locate, which moves a point
 * onto the mesh.
 */
#include "platform/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <array>
#include <glm/common.hpp>
#include <limits>

namespace tovake {
namespace {

// Both the side and the height of a cell, so 20 cells of headroom are 2 units and 3 of climb are
// 0.3.
constexpr float kCellSize = 0.1f;
constexpr int kAgentHeightCells = 20;
constexpr int kClimbCells = 3;
constexpr float kClimb = kClimbCells * kCellSize;
constexpr int kMaxEdgeCells = 80;
constexpr float kMaxEdgeErrorCells = 1.1f;
// This and the next are areas, not lengths: 64 cells cover 0.64 square units, 400 cover 4.
constexpr int kSmallestIslandCells = 64;
constexpr int kMergeAreaCells = 400;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 64;
constexpr int kMaxSearchNodes = 2048;
// Every search looks this far up and down, however far it reaches sideways.
constexpr float kVerticalReach = 3;
constexpr float kPathEndReach = 4;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<rcCompactHeightfield> Rasterize(rcContext& context, std::span<const Footprint> floors) {
  Vec3 min(std::numeric_limits<float>::max());
  Vec3 max = -min;
  for (const Footprint& floor : floors) {
    for (const Vec3& corner : floor) {
      // The margin gives even a single flat floor a field with some height: one at y = 0 spans -1
      // to 1, or 20 cells.
      min = glm::min(min, corner - Vec3(1));
      max = glm::max(max, corner + Vec3(1));
    }
  }
  int width = 0;
  int depth = 0;
  rcCalcGridSize(&min.x, &max.x, kCellSize, &width, &depth);
  const Owned<rcHeightfield> field(rcAllocHeightfield(), rcFreeHeightField);
  rcCreateHeightfield(&context, *field, width, depth, &min.x, &max.x, kCellSize, kCellSize);
  for (const Footprint& floor : floors) {
    // A fan from the first corner, which is right only for convex outlines: four corners give the
    // triangles 0 1 2 and 0 2 3.
    for (size_t i = 2; i < floor.size(); ++i) {
      rcRasterizeTriangle(&context, &floor[0].x, &floor[i - 1].x, &floor[i].x, RC_WALKABLE_AREA, *field, kClimbCells);
    }
  }
  Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  // Neighbouring cells are linked only if their floors differ by no more than the climb and they
  // share enough headroom.
  rcBuildCompactHeightfield(&context, kAgentHeightCells, kClimbCells, *field, *compact);
  return compact;
}

Owned<rcPolyMesh> BuildPolygons(std::span<const Footprint> floors, std::span<const Footprint> obstacles, float radius) {
  rcContext context(false);
  const auto field = Rasterize(context, floors);
  for (const Footprint& obstacle : obstacles) {
    rcMarkConvexPolyArea(&context, &obstacle[0].x, static_cast<int>(obstacle.size()), field->bmin[1], field->bmax[1],
                         RC_NULL_AREA, *field);
  }
  // Rounded up, so that the clearance is never less than the radius: 0.65 takes 7 cells. It
  // follows the marking of obstacles, so that agents keep clear of those as well as of the floor's
  // edges.
  rcErodeWalkableArea(&context, CeilToInt(radius / kCellSize), *field);
  // The regions are grown from this field, which in turn needs the final areas.
  rcBuildDistanceField(&context, *field);
  rcBuildRegions(&context, *field, 0, kSmallestIslandCells, kMergeAreaCells);

  const Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
  rcBuildContours(&context, *field, kMaxEdgeErrorCells, kMaxEdgeCells, *contours);
  Owned<rcPolyMesh> polygons(rcAllocPolyMesh(), rcFreePolyMesh);
  rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons);
  std::fill_n(polygons->flags, polygons->npolys, 1);  // the default filter passes any polygon with a flag
  return polygons;
}

// Polygon 0 is Detour's null reference: nothing was found, and the point means nothing.
struct Location {
  dtPolyRef polygon = 0;
  Vec3 point;
};

// The nearest polygon counts a point that stands on one, no higher or lower than a climb, as at no distance at all, and
// of equals takes the first in the order of the mesh. Every polygon that a point stands on lies within any box round
// the point, in the same order, so a search of a small box finds the same polygon whenever it finds one stood on; only
// otherwise does the whole reach have to be searched.
Location Locate(const dtNavMeshQuery& query, Vec3 point, float reach) {
  constexpr float kNearReach = 0.25f;
  const dtQueryFilter filter;
  Location location;
  if (!IsFinite(point)) return location;
  if (reach > kNearReach) {
    const Vec3 near(kNearReach, kVerticalReach, kNearReach);
    bool standsOn = false;
    query.findNearestPoly(&point.x, &near.x, &filter, &location.polygon, &location.point.x, &standsOn);
    if (location.polygon && standsOn && std::abs(point.y - location.point.y) - kClimb <= 0) return location;
    // A polygon that is merely near may lose to one outside the small box: a floor 2 units below
    // is further than one 1 unit to the side.
    location = {};
  }
  const Vec3 extents(reach, kVerticalReach, reach);
  query.findNearestPoly(&point.x, &extents.x, &filter, &location.polygon, &location.point.x);
  return location;
}

}  // namespace

NavMesh::NavMesh(std::span<const Footprint> floors, std::span<const Footprint> obstacles, float agentRadius)
    : mesh(dtAllocNavMesh(), dtFreeNavMesh), query(nullptr, dtFreeNavMeshQuery) {
  if (floors.empty()) return;
  const auto polygons = BuildPolygons(floors, obstacles, agentRadius);

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  // These three are in world units, while the vertices stay in cells, which bmin, cs and ch turn
  // back into positions.
  params.walkableHeight = kAgentHeightCells * kCellSize;
  params.walkableRadius = agentRadius;
  params.walkableClimb = kClimb;
  std::copy_n(polygons->bmin, 3, params.bmin);
  std::copy_n(polygons->bmax, 3, params.bmax);
  params.cs = params.ch = kCellSize;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return;
  // With this flag the mesh frees the data once it has taken it; if init fails, it is still ours
  // to free.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return;
  }
  query.reset(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh, which lives on the heap and so stays put when a
  // NavMesh is moved.
  query->init(mesh.get(), kMaxSearchNodes);
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float reach) const {
  if (!query) return std::nullopt;
  const Location location = Locate(*query, point, reach);
  return location.polygon ? std::optional(location.point) : std::nullopt;
}

PathStatus NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  if (!query) return PathStatus::Invalid;
  const Location start = Locate(*query, from, kPathEndReach);
  Location end = Locate(*query, to, kPathEndReach);
  if (!start.polygon || !end.polygon) return PathStatus::Invalid;

  const dtQueryFilter filter;
  std::array<dtPolyRef, kMaxPathPolygons> polygons;
  int polygonCount = 0;
  query->findPath(start.polygon, end.polygon, &start.point.x, &end.point.x, &filter, polygons.data(), &polygonCount,
                  kMaxPathPolygons);
  if (polygonCount == 0) return PathStatus::Invalid;

  const dtPolyRef last = polygons[polygonCount - 1];
  // The polygons stop short of the goal, so the path ends at the point of the last one nearest to
  // the goal asked for.
  if (last != end.polygon) query->closestPointOnPoly(last, &to.x, &end.point.x, nullptr);
  int cornerCount = 0;
  // Detour writes three floats a corner straight into the vector, which needs its full size first
  // and is then cut to the count.
  corners.resize(kMaxCorners);
  query->findStraightPath(&start.point.x, &end.point.x, polygons.data(), polygonCount, &corners[0].x, nullptr, nullptr,
                          &cornerCount, kMaxCorners);
  corners.resize(cornerCount);
  return last == end.polygon ? PathStatus::Complete : PathStatus::Partial;
}

}  // namespace tovake
