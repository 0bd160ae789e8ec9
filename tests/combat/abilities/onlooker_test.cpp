// What the other players see of a hero's abilities.
#include "combat/abilities/duel.h"
#include "combat/abilities/objects/ability_object.h"
#include "combat/abilities/objects/projectile.h"
#include "combat/entities/heroes/player_controller.h"
#include "framework/core/visuals/shadow_trail.h"
#include "platform/graphics/particle_system.h"
#include "support/engine/recording_graphics.h"

namespace tovake {
namespace {

using enum GameCharacterId;
using Slot = Duel::Slot;
using Use = std::pair<GameCharacterId, Slot>;

constexpr LinkConditions kLink{.roundTrip = 0.1};
// Client 0 plays the hero and client 1 only watches.
constexpr int kUserAndOnlooker = 2;

// A lasting area must vanish from the onlooker's screen when its owner dies, and must stop hurting
// the enemy inside it.
TEST(Onlooker, SeesAnAreaThatAHeroKeepsUpEndWithTheirDeath) {
  for (const GameCharacterId hero : {Mercy, Mantis, DragonGirl}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, {}, kUserAndOnlooker);
    // The search runs inside client 1, so it counts the onlooker's own copies and not the host's.
    const auto areas = [&] { return duel.match.Client(1).In(FindObjectsOfType<AbilityObject>).size(); };
    duel.Place(Duel::kEnemy, kForward * 2.0f);
    duel.Use(Slot::Ultimate);
    // Waiting for the area to appear first keeps the later count of 0 from being true by default.
    ASSERT_TRUE(duel.match.RunUntil([&] { return areas() == 1; }, 1));
    const size_t hits = duel.hitsTaken[Duel::kEnemy].size();
    duel.Hit(Duel::kOtherEnemy, Duel::kHero, 99999);
    EXPECT_EQ(areas(), 0);
    // Hit has run 0.4 s since the death, time in which a surviving area could have struck again.
    EXPECT_EQ(duel.hitsTaken[Duel::kEnemy].size(), hits);
  }
}

TEST(Onlooker, SeesTheAfterimagesOfADash) {
  for (const auto& [hero, slot] : {Use{OnePunch, Slot::Skill}, Use{DragonGirl, Slot::SecondarySkill}}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, kLink, kUserAndOnlooker);
    // Asks the trail to draw into a scratch list and takes its answer as whether there is anything
    // to see.
    const auto seesTrail = [&](int client) {
      const RigPeer& peer = duel.match.Client(client);
      DrawList list;
      return peer.In([&] {
        return peer.Seat(Duel::kHero)->gameCharacter->GetComponentInChildren<ShadowTrailController>()->Draw(list);
      });
    };
    for (const int client : {0, 1}) duel.match.Client(client).In([] { RecordingGraphics::Install(); });
    duel.Use(slot);
    EXPECT_TRUE(duel.match.RunUntil([&] { return seesTrail(0); }, 1));
    EXPECT_TRUE(duel.match.RunUntil([&] { return seesTrail(1); }, 1));
    duel.RunFor(1);
    EXPECT_FALSE(seesTrail(0) || seesTrail(1));
  }
}

// Samples host and onlooker on every tick for 3 s, then compares the greatest number of shots at
// once and how long there were any.
TEST(Onlooker, SeesEachShotOnceForAsLongAsTheHostHasIt) {
  for (const auto& [hero, slot] : {Use{DragonGirl, Slot::Normal}, Use{DragonGirl, Slot::Skill},
                                   Use{GunBoy, Slot::Normal}, Use{Monyet, Slot::Skill}}) {
    SCOPED_TRACE(EnumName(hero) + " " + EnumName(slot));
    Duel duel(hero, kLink, kUserAndOnlooker);
    const auto alive = [](const RigPeer& peer) {
      return std::ranges::count_if(peer.In(FindObjectsOfType<Projectile>), &Projectile::IsAlive);
    };
    // A shot that has ended may still be fading out.
    const auto shown = [](const RigPeer& peer) {
      return std::ranges::count_if(peer.In(FindObjectsOfType<Projectile>),
                                   [](const Projectile* shot) { return shot->main->IsActiveInHierarchy(); });
    };
    duel.Place(Duel::kEnemy, kForward * 6.0f);
    duel.Use(slot);
    int64_t mostOnHost = 0, mostSeen = 0, mostShown = 0, ticksOnHost = 0, ticksSeen = 0;
    for (int tick = 0; tick < 3 * kTickRate; ++tick) {
      // Exactly one frame, so no tick goes unsampled.
      duel.RunFor(1.0 / kTickRate);
      const int64_t onHost = alive(duel.match.Server()), seen = alive(duel.match.Client(1));
      mostOnHost = std::max(mostOnHost, onHost);
      mostSeen = std::max(mostSeen, seen);
      mostShown = std::max(mostShown, shown(duel.match.Client(1)));
      // Adds 1 for each tick with at least one live shot. Only the lengths are compared, so the
      // onlooker may see it all later by the delay of the link.
      ticksOnHost += onHost > 0;
      ticksSeen += seen > 0;
    }
    EXPECT_GT(mostOnHost, 0);
    EXPECT_EQ(mostSeen, mostOnHost);
    // A shot drawn twice on the onlooker's side would push this above the host's count.
    EXPECT_LE(mostShown, mostOnHost);
    // Three ticks of slack for a start and an end that arrive unevenly.
    EXPECT_NEAR(ticksSeen, ticksOnHost, 3);
    EXPECT_EQ(shown(duel.match.Client(1)), 0);
  }
}

TEST(Onlooker, SeesASelfHealOnceAsItsUserDoes) {
  for (const auto& [hero, slot] : {Use{Mercy, Slot::Normal}, Use{Supard, Slot::SecondarySkill}}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, kLink, kUserAndOnlooker);
    const auto heals = [&](int client) {
      // Each heal effect is recognised by the name of its particle object, so renaming that object
      // means changing this too.
      return std::ranges::count_if(duel.match.Client(client).In(FindObjectsOfType<ParticleSystem>),
                                   [](ParticleSystem* system) { return system->GetGameObject().name == "Crosses"; });
    };
    ASSERT_EQ(heals(1), 0);
    duel.Use(slot);
    ASSERT_TRUE(duel.match.RunUntil([&] { return heals(1) > 0; }, 3));
    // Leaves time for a second, repeated effect to turn up before the count is taken on both
    // clients.
    duel.RunFor(0.3);
    EXPECT_EQ(heals(0), 1);
    EXPECT_EQ(heals(1), 1);
  }
}

}  // namespace
}  // namespace tovake
