/*
 * Builds a navigation mesh from the outlines of colliders and asks it for paths from where an
 * object stands. The surface builds its mesh once and keeps it; the agent finds a surface,
 * remembers it and goes through FindMesh for each question.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/data/describe.h"
#include "platform/physics/collider.h"

namespace tovake {
namespace {

// The mesh keeps clear of walls, so an agent that leans on one stands a little outside it.
constexpr float kOnMeshReach = 1.5f;

// The top of a level box, or an octagon round a sphere or capsule.
Footprint OutlineOf(const ConvexShape& shape) {
  Footprint outline;
  const Vec3 half = shape.halfExtents;
  if (shape.radius == 0) {
    // In order round the top face, as a footprint needs.
    for (const Vec3& corner : {Vec3(-1, 1, -1), Vec3(-1, 1, 1), Vec3(1, 1, 1), Vec3(1, 1, -1)}) {
      outline.push_back(shape.center + shape.rotation * (half * corner));
    }
    return outline;
  }
  // Corners lie further out than the radius so that the sides touch the circle: a radius of 1 puts
  // them at about 1.08.
  const float reach = shape.radius / std::cos(22.5f * kDegToRad);
  for (int i = 0; i < 8; ++i) {
    outline.push_back(shape.center +
                      Euler(0, 45.0f * static_cast<float>(i), 0) * Vec3(0, half.y + shape.radius, reach));
  }
  return outline;
}

}  // namespace

void NavMeshSurface::Describe(Type<NavMeshSurface>& type) {
  type.Extends<Component>().FIELD(floorLayers).FIELD(obstacleLayers).FIELD(agentRadius);
}
REGISTER_TYPE(NavMeshSurface);

const NavMesh& NavMeshSurface::GetMesh() {
  // Colliders that move or appear after the first call do not change the mesh.
  if (mesh) return *mesh;
  std::vector<Footprint> floors;
  std::vector<Footprint> obstacles;
  for (const Collider* collider : GetComponentsInChildren<Collider>(true)) {
    const int layer = collider->GetGameObject().layer;
    // A collider in both masks ends up blocked, since obstacles are cut out of the floors.
    if (floorLayers.Contains(layer)) floors.push_back(OutlineOf(collider->GetShape()));
    if (obstacleLayers.Contains(layer)) obstacles.push_back(OutlineOf(collider->GetShape()));
  }
  return mesh.emplace(floors, obstacles, agentRadius);
}

void NavMeshAgent::Describe(Type<NavMeshAgent>& type) { type.Extends<Component>(); }
REGISTER_TYPE(NavMeshAgent);

void NavMeshAgent::Prepare() {
  // Looked for again at each call until there is one.
  if (!surface) surface = FindObjectOfType<NavMeshSurface>();
  if (surface) surface->GetMesh();
}

bool NavMeshAgent::IsOnNavMesh() {
  const NavMesh* mesh = FindMesh();
  return mesh && mesh->SamplePosition(GetTransform().Position(), kOnMeshReach);
}

PathStatus NavMeshAgent::CalculatePath(Vec3 target, std::vector<Vec3>& corners) {
  corners.clear();
  const NavMesh* mesh = FindMesh();
  return mesh ? mesh->FindPath(GetTransform().Position(), target, corners) : PathStatus::Invalid;
}

const NavMesh* NavMeshAgent::FindMesh() {
  // A null mesh is what makes a disabled agent answer false or Invalid.
  if (!IsActiveAndEnabled()) return nullptr;
  Prepare();
  return surface ? &surface->GetMesh() : nullptr;
}

}  // namespace tovake
