/*
 * Spawns each online arena and probes it for fairness and reachability. Walls are found by physics
 * overlap and routes by the map's own navigation mesh, so both must agree with the layout.
 */
#include "match/modes/mode_controllers.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

class Arena : public EngineTest, public testing::WithParamInterface<const char*> {
 protected:
  static bool IsWall(Vec3 place, float radius = 0.2f) {
    // Room for one hit is enough, since only whether there is a hit matters.
    Ref<Collider> found[1];
    return App().Get<Physics>().OverlapSphere(place + kUp, radius, found, LayerMask::Named("Obstacle")) > 0;
  }

  GameObject& map = app.Spawn(std::string("extends: templates/match/maps/") + GetParam());
};

TEST_P(Arena, IsTheSameForBothTeamsAndHasNoPocketThatCannotBeReached) {
  const NavMesh& paths = map.GetComponent<NavMeshSurface>()->GetMesh();
  const Vec3 spawn(0, 0, -13);
  std::vector<Vec3> corners;
  // The grid has 23 by 33 cells, 759 in all.
  for (int x = -11; x <= 11; ++x) {
    for (int z = -16; z <= 16; ++z) {
      const Vec3 cell(x, 0, z);
      SCOPED_TRACE(testing::Message() << "cell " << x << ", " << z);
      // Negating a cell turns the map half round its centre, so (3, 0, 5) is compared with (-3, 0,
      // -5).
      EXPECT_EQ(IsWall(cell), IsWall(-cell));
      const bool isEdge = std::abs(x) == 11 || std::abs(z) == 16;
      // The outermost cells must all be wall, which closes the arena.
      EXPECT_TRUE(IsWall(cell) || !isEdge);
      EXPECT_TRUE(IsWall(cell) || paths.FindPath(spawn, cell, corners) == PathStatus::Complete);
    }
  }
  for (const int x : {-3, 0, 3}) EXPECT_FALSE(IsWall(spawn + Vec3(x, 0, 0), 1));
}

TEST_P(Arena, PropsStandInTheOpenInOppositePairs) {
  const std::vector<MapEntitySpawner*> props = map.GetComponentsInChildren<MapEntitySpawner>();
  ASSERT_EQ(props.size(), 4u);
  for (size_t i = 0; i < props.size(); ++i) {
    const Vec3 place = props[i]->GetTransform().Position();
    // The index i ^ 1 pairs 0 with 1 and 2 with 3, so opposite props must be neighbours in the
    // map's order.
    EXPECT_EQ(place, -props[i ^ 1]->GetTransform().Position());
    EXPECT_GT(Length(place), 4);
    EXPECT_FALSE(IsWall(place));
  }
}

INSTANTIATE_TEST_SUITE_P(Online, Arena, testing::Values("deathmatch", "gem_grab", "zone_capture"));

}  // namespace
}  // namespace tovake
