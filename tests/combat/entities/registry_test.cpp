/*
 * Checks how entities are looked up by index, queried by team and distance and ranked, and how
 * small scene components place, switch and move objects. The registry tests run a match and
 * compare the host's registry, or a client's, with the heroes in their seats. The placement tests
 * need no match: they spawn a component from inline data, call it directly and read the resulting
 * positions or scene roots.
 */
#include "combat/entities/arena_test.h"
#include "combat/entities/placement.h"
#include "match/round/player_round_data.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using Registry = ArenaTest;

TEST_F(Registry, EveryPeerKnowsAnEntityByTheSameIndex) {
  GameplayManager& client = *match.Client(0).Gameplay();
  for (int seat = 1; seat <= 6; ++seat) EXPECT_EQ(client.GetNetworkEntity(Hero(seat).EntityIndex), &Seen(seat));

  // An entity that already has its index must not become reachable under a second one, so 200
  // still finds nothing afterwards. Index 0 finds nothing either.
  client.Client_RegisterNetworkEntity(Seen(kOwn), 200);
  EXPECT_FALSE(client.GetNetworkEntity(200));
  EXPECT_FALSE(client.GetNetworkEntity(0));
}

TEST_F(Registry, QueriesAndTheBestPlayerLeaveOutWhoeverHasGone) {
  GameplayManager& registry = *match.Server().Gameplay();
  Put(kOwn, {});
  // Distance is measured on the ground and the limit itself is outside. The ally is 4.99 away on
  // the ground, though about 5.8 with its height, and is found; seat 3 stands at exactly 5 and is
  // not.
  Put(kAlly, {4.99f, 3, 0});
  Put(3, {0, 0, 5});
  EXPECT_THAT(registry.GetNearbyTeammateCharacters(Hero(kOwn), 5, false), ElementsAre(&Hero(kAlly)));

  // The enemy who is about to leave deals the most damage, 500 against 100, so seat 6 can be the
  // best of its team only if the departed player is left out.
  Hit(kEnemy, kOwn, {.damage = 500});
  Hit(6, kOwn, {.damage = 100});
  match.Server().Runner()->Despawn(Hero(kEnemy).GetNetworkObject());
  Give(5, EntityStatusType::Invisible, 5);
  match.RunFrame();
  // Seat 5 is invisible, which hides it from the enemy query but not from the list of its team
  // below.
  EXPECT_THAT(registry.GetAllEnemyCharacters(Hero(kOwn)), ElementsAre(&Hero(6)));
  EXPECT_THAT(registry.GetTeamPlayers(false), ElementsAre(&Hero(5), &Hero(6)));
  EXPECT_FALSE(registry.TryGetPlayerSummaryInfo(kEnemy));
  EXPECT_EQ(registry.CalculateMvp().mvpPlayerIndex_TeamB, 6);
}

using Placement = EngineTest;

TEST_F(Placement, EveryRowOfAGridIsCentred) {
  app.AddFile("templates/tile", "{}");
  GridPlacer& placer = *app.Spawn("components: {GridPlacer: {columnSize: 3, spacing: 2, prefab: templates/tile}}")
                            .GetComponent<GridPlacer>();
  placer.Spawn(5);
  placer.Place();

  std::vector<Vec3> places;
  for (const Transform* tile : placer.GetTransform().Children()) places.push_back(tile->Position());
  // Five tiles in rows of three leave a second row of two. Each row is centred by its own length:
  // three tiles stand at -2, 0 and 2, two at -1 and 1.
  EXPECT_THAT(places, ElementsAre(Vec3(-2, 0, -1), Vec3(0, 0, -1), Vec3(2, 0, -1), Vec3(-1, 0, 1), Vec3(1, 0, 1)));
}

TEST_F(Placement, AnActivaterSpawnsItsObjectOnceAndThenSwitchesIt) {
  app.AddFile("templates/glow", "{}");
  GameObject& object = app.Spawn(R"(
components:
  PrefabSpawner: {prefab: templates/glow}
  ObjectActivater: {spawner: .}
  ObjectActivaterController: {activaterLookup: {glow: .}}
)");
  auto& controller = *object.GetComponent<ObjectActivaterController>();
  for (const bool set : {true, false, true, false}) {
    controller.SetObjectActivation("glow", set);
    EXPECT_EQ(FindObject("glow")->IsActiveSelf(), set);
  }
  // The two roots are the activater's object and a single glow, so the second switching on reused
  // the first glow instead of spawning another.
  EXPECT_EQ(SceneRoots().size(), 2u);

  controller.SetObjectActivation("smoke", true);
  EXPECT_TRUE(app.HasLogged("Object activater not found. smoke | True | 1"));
}

TEST_F(Placement, AMoverMovesItsTargetInEachOfItsWays) {
  for (const auto& [mode, place] : {std::pair("ByOffset", Vec3(1, 2, 0)), std::pair("ToDestination", Vec3(0, 0, 3)),
                                    std::pair("ToAnotherObject", Vec3(4, 0, 0))}) {
    // Braces are doubled because fmt::format would read single ones as placeholders. The crate
    // starts at (1, 0, 0): the offset adds to that, while the other two modes replace it.
    auto& mover = *app.Spawn(fmt::format(R"(
components:
  ObjectMover: {{target: Crate, moveMode: {}, moveOffset: [0, 2, 0], destination: [0, 0, 3], destinationObject: Mark}}
children:
  Crate: {{position: [1, 0, 0]}}
  Mark: {{position: [4, 0, 0]}})",
                                         mode))
                       .GetComponent<ObjectMover>();
    mover.Move();
    EXPECT_EQ(mover.target->Position(), place) << mode;
  }
}

}  // namespace
}  // namespace tovake
