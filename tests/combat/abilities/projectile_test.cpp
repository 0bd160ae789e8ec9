/*
 * Plays short fights through a Duel and checks where shots, bombs, homing shots and area rings
 * land, then checks the team rules that decide who counts as an enemy. A case places the other
 * heroes, uses a slot, lets simulated time run and reads duel.hitsTaken, a list of damage figures
 * per hero in order of arrival. Expected figures come from duel.Described, so they follow the
 * ability's own data. Heroes are placed before the slot is used, because the shot flies as soon as
 * time runs.
 */
#include "combat/abilities/objects/projectile.h"

#include "combat/abilities/duel.h"
#include "combat/abilities/objects/ability_object.h"
#include "platform/physics/collider.h"

namespace tovake {
namespace {

using enum GameCharacterId;
using Slot = Duel::Slot;
using testing::ElementsAre;

// Leaves out shots whose main object is inactive, so a projectile that exists but is hidden does
// not count. The search runs inside peer.In and so sees that peer's objects.
size_t CountShown(const RigPeer& peer) {
  return peer.In([] {
    std::vector<Projectile*> shots = FindObjectsOfType<Projectile>();
    std::erase_if(shots, [](const Projectile* shot) { return !shot->main->IsActiveInHierarchy(); });
    return shots.size();
  });
}

TEST(Projectiles, AnOwnShotAppearsAtOnceAndOnlyOnceAndThenGoes) {
  Duel duel(DragonGirl, {.roundTrip = 0.1});
  duel.ui.SetKey(KeyCode::Space, true);
  duel.RunFor(0.2);
  duel.ui.SetKey(KeyCode::Space, false);
  for (int frame = 0; frame < 18; ++frame) {
    // Zero here would be a gap in the flight, and two would be a predicted shot drawn beside the
    // server's one.
    ASSERT_EQ(CountShown(duel.match.Client(0)), 1) << "in frame " << frame;
    duel.RunFor(1.0 / kTickRate);
  }
  duel.RunFor(1.5);
  for (const RigPeer* peer : {&duel.match.Server(), &duel.match.Client(0)}) {
    EXPECT_FALSE(peer->In(FindObjectOfType<Projectile>)) << peer->name;
  }
}

TEST(Projectiles, APlainShotPassesFriendsAndStopsAtTheFirstEnemyButAPiercingOneGoesOn) {
  Duel duel(GunBoy);
  duel.Place(Duel::kAlly, {0, 0, 2});
  duel.Place(Duel::kEnemy, {0, 0, 4});
  duel.Place(Duel::kOtherEnemy, {0, 0, 7});
  // The three heroes stand in one line at 2, 4 and 7, so a shot meets the ally first. The second
  // between the uses keeps the order of the list certain: three plain hits, then the piercing one.
  for (const Slot slot : {Slot::Normal, Slot::SecondarySkill}) {
    duel.Use(slot);
    duel.RunFor(1);
  }
  EXPECT_TRUE(duel.hitsTaken[Duel::kAlly].empty());
  const float plain = duel.Described("TripleTap");
  const float piercing = duel.Described("RailShot");
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(plain, plain, plain, piercing));
  EXPECT_THAT(duel.hitsTaken[Duel::kOtherEnemy], ElementsAre(piercing));
}

TEST(Projectiles, AWallStopsAShot) {
  Duel duel(GunBoy);
  duel.Place(Duel::kEnemy, {0, 0, 6});
  duel.match.Server().In([&] {
    TestMatch::AppOf(duel.match.Server())
        .Spawn("{layer: Obstacle, position: [0, 1, -2], components: {BoxCollider: {}}}");
  });
  duel.Use(Slot::Normal);
  duel.RunFor(1);
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty());
}

TEST(Projectiles, ABombThatTouchesTwoEnemiesAtOnceMakesOneBlast) {
  Duel duel(Monyet);
  duel.Place(Duel::kEnemy, {0, 0, 4});
  // Both stand on the same spot, so the bomb touches them in the same step. A blast per contact
  // would give two entries in each list.
  duel.Place(Duel::kOtherEnemy, {0, 0, 4});
  duel.Use(Slot::Normal);
  duel.RunFor(1.5);
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(duel.Described("Coconut")));
  EXPECT_THAT(duel.hitsTaken[Duel::kOtherEnemy], ElementsAre(duel.Described("Coconut")));
}

TEST(Projectiles, AHomingShotFollowsATargetThatStepsAside) {
  Duel duel(Alan);
  duel.Place(Duel::kEnemy, {0, 0, 7});
  duel.Use(Slot::Normal);
  duel.RunFor(0.15);
  // The target moves after the shot has left, so a shot that kept its first line would miss.
  duel.Place(Duel::kEnemy, {1.6f, 0, 7});
  duel.RunFor(0.5);
  EXPECT_EQ(duel.hitsTaken[Duel::kEnemy].size(), 2);
}

TEST(AbilityObjects, ARingWaitsOutItsDelaySparesItsHoleAndNeedsAnOwner) {
  Duel duel(Alan);
  duel.Place(Duel::kEnemy, {0, 0, 3.5f});
  duel.Place(Duel::kOtherEnemy, {1, 0, 0});
  duel.match.Server().In([&] {
    TestMatch::AppOf(duel.match.Server()).AddFile("templates/test_ring", R"(
extends: templates/abilities/area
with: {radius: 4}
components: {AbilityObject: {initialDelay: 0.5, detectionMinDistanceFromCenter: 0.5}})");
    // Two rings are spawned, one with an owner and one without. The single hit expected below
    // therefore shows that the ownerless ring did nothing. The casts give the braced list one
    // element type.
    for (GameEntity* owner : {static_cast<GameEntity*>(&duel.OnHost(Duel::kHero)), static_cast<GameEntity*>(nullptr)}) {
      AbilityObject::Spawn(*duel.match.Server().Runner(), *LoadAsset<AbilityObject>("templates/test_ring"), Duel::kHome,
                           {}, *LoadAsset<AbilityDefinition>("abilities/Coconut"), owner);
    }
  });
  // Just short of the ring's delay of 0.5 seconds.
  duel.RunFor(0.45);
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty());
  duel.RunFor(1.5);
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(duel.Described("Coconut")));
  EXPECT_TRUE(duel.hitsTaken[Duel::kOtherEnemy].empty());
  EXPECT_FALSE(duel.match.Server().In(FindObjectOfType<AbilityObject>));
}

TEST(TeamTest, ANeutralEntityIsAlsoAnEnemy) {
  using enum TeamInteractionType;
  // The first argument is a set of relations that can be joined with |. A neutral entity is an
  // enemy to a team, but the team -1 is not, so being unequal is not enough.
  EXPECT_TRUE(TeamsInteract(Enemy, kTeamA, kNeutralTeam));
  EXPECT_TRUE(TeamsInteract(Neutral, kNeutralTeam, kNeutralTeam));
  EXPECT_FALSE(TeamsInteract(Enemy | Neutral, kTeamA, kTeamA));
  EXPECT_FALSE(TeamsInteract(Teammate | Neutral, kTeamA, kTeamB));
  EXPECT_FALSE(TeamsInteract(Enemy, kTeamA, -1));
}

}  // namespace
}  // namespace tovake
