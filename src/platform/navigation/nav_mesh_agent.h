#pragma once

#include "platform/navigation/nav_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"

namespace tovake {

// Makes the colliders on and below its object the scene's navigation mesh. The mesh is built when it is first needed,
// so a peer that runs no bots never pays for it.
class NavMeshSurface : public Component {
 public:
  static void Describe(Type<NavMeshSurface>& type);

  const NavMesh& GetMesh();

  LayerMask floorLayers;     // the tops of these colliders are walked on
  LayerMask obstacleLayers;  // these are walked round, triggers and disabled ones too
  float agentRadius = 0.6f;

 private:
  std::optional<NavMesh> mesh;
};

// Finds paths from where its object stands. It does not move the object.
class NavMeshAgent : public Component {
 public:
  static void Describe(Type<NavMeshAgent>& type);

  // Has the mesh built now, which takes a few frames' time, and not at the first question.
  void Prepare();
  // False while disabled.
  bool IsOnNavMesh();
  // `corners` starts with the agent's own place.
  PathStatus CalculatePath(Vec3 target, std::vector<Vec3>& corners);

 private:
  const NavMesh* FindMesh();

  Ref<NavMeshSurface> surface;
};

}  // namespace tovake
