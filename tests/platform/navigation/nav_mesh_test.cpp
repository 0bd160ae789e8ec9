/*
 * Plans paths over a small spawned scene and checks their status and corners. Each test gets a
 * fresh fixture, whose corner list CalculatePath fills for the checks that follow.
 */
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

// A field with a wall across the middle, and an island that cannot be reached.
class Field : public EngineTest {
 protected:
  GameObject& field = app.Spawn(R"(
components:
  NavMeshSurface: {floorLayers: Ground, obstacleLayers: Obstacle}
children:
  Floor: {layer: Ground, components: {BoxCollider: {center: [0, -0.5, 0], size: [20, 1, 20]}}}
  Island: {layer: Ground, components: {BoxCollider: {center: [16, -0.5, 0], size: [6, 1, 6]}}}
  Wall: {layer: Obstacle, rotation: [0, 20, 0], components: {BoxCollider: {center: [0, 1, 0], size: [4, 2, 10]}}}
  Agent: {position: [-7, 0, 0], components: {NavMeshAgent: {}}}
)");
  // Must stay declared below field: members are initialised in that order, and this one is looked
  // up in it.
  NavMeshAgent& agent = *field.GetComponentInChildren<NavMeshAgent>();
  std::vector<Vec3> corners;
};

TEST_F(Field, APathLeavesRoomForTheAgentRoundAWall) {
  ASSERT_EQ(agent.CalculatePath({7, 0, 0}, corners), PathStatus::Complete);
  EXPECT_LT(Distance(corners.front(), Vec3(-7, 0, 0)), 0.3f);
  EXPECT_LT(Distance(corners.back(), Vec3(7, 0, 0)), 0.3f);
  for (size_t i = 1; i < corners.size(); ++i) {
    const Vec3 leg = corners[i] - corners[i - 1];
    // A ball of radius 0.4, raised to the middle of the wall's height, is swept along each leg and
    // must miss.
    EXPECT_FALSE(
        app.Get<Physics>().SphereCast(corners[i - 1] + kUp, 0.4f, leg, Length(leg), LayerMask::Named("Obstacle")));
  }
}

TEST_F(Field, AGoalThatCannotBeStoodOnIsApproached) {
  EXPECT_EQ(agent.CalculatePath({1, 0, 0}, corners), PathStatus::Complete);
  // At z = 0 the wall, turned by 20 degrees, reaches x = 2 / cos 20, about 2.13.
  EXPECT_GT(corners.back().x, 2.2f) << "beside the wall, not in it";
  EXPECT_EQ(agent.CalculatePath({16, 0, 0}, corners), PathStatus::Partial);
  // The floor ends at x = 10 and the island starts at 13, so the path stops just short of the gap.
  EXPECT_NEAR(corners.back().x, 9.4f, 0.3f);
}

TEST_F(Field, ThereIsNoPathFromOffTheMesh) {
  EXPECT_TRUE(agent.IsOnNavMesh());
  agent.GetTransform().SetPosition({-30, 0, 0});
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.CalculatePath({}, corners), PathStatus::Invalid);
  EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace tovake
