#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace tovake {

// The corners of a convex polygon, in order.
using Footprint = std::vector<Vec3>;

enum class PathStatus {
  Complete,
  Partial,  // the goal cannot be reached; the path ends as near to it as one can get
  Invalid,
};

// Where an agent of one radius can walk, and the shortest ways across it.
class NavMesh {
 public:
  // Obstacles block the floor beneath them, whatever their height.
  NavMesh(std::span<const Footprint> floors, std::span<const Footprint> obstacles, float agentRadius);

  // The nearest walkable point, looking about `reach` to each side.
  std::optional<Vec3> SamplePosition(Vec3 point, float reach) const;
  // Both ends are first moved onto the mesh. `corners` starts with the start and is empty for an invalid path.
  PathStatus FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

 private:
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query;  // null when nothing is walkable
};

}  // namespace tovake
