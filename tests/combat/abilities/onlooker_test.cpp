// What the other players see of a hero's abilities.
#include "combat/abilities/duel.h"
#include "combat/abilities/objects/ability_object.h"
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
constexpr int kUserAndOnlooker = 2;

TEST(Onlooker, SeesAnAreaThatAHeroKeepsUpEndWithTheirDeath) {
  for (const GameCharacterId hero : {Mercy, Mantis, DragonGirl}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, {}, kUserAndOnlooker);
    const auto areas = [&] { return duel.match.Client(1).In(FindObjectsOfType<AbilityObject>).size(); };
    duel.Place(Duel::kEnemy, kForward * 2.0f);
    duel.Use(Slot::Ultimate);
    ASSERT_TRUE(duel.match.RunUntil([&] { return areas() == 1; }, 1));
    const size_t hits = duel.hitsTaken[Duel::kEnemy].size();
    duel.Hit(Duel::kOtherEnemy, Duel::kHero, 99999);
    EXPECT_EQ(areas(), 0);
    EXPECT_EQ(duel.hitsTaken[Duel::kEnemy].size(), hits);
  }
}

TEST(Onlooker, SeesTheAfterimagesOfADash) {
  for (const auto& [hero, slot] : {Use{OnePunch, Slot::Skill}, Use{DragonGirl, Slot::SecondarySkill}}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, kLink, kUserAndOnlooker);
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

TEST(Onlooker, SeesASelfHealOnceAsItsUserDoes) {
  for (const auto& [hero, slot] : {Use{Mercy, Slot::Normal}, Use{Supard, Slot::SecondarySkill}}) {
    SCOPED_TRACE(EnumName(hero));
    Duel duel(hero, kLink, kUserAndOnlooker);
    const auto heals = [&](int client) {
      return std::ranges::count_if(duel.match.Client(client).In(FindObjectsOfType<ParticleSystem>),
                                   [](ParticleSystem* system) { return system->GetGameObject().name == "Crosses"; });
    };
    ASSERT_EQ(heals(1), 0);
    duel.Use(slot);
    ASSERT_TRUE(duel.match.RunUntil([&] { return heals(1) > 0; }, 3));
    duel.RunFor(0.3);
    EXPECT_EQ(heals(0), 1);
    EXPECT_EQ(heals(1), 1);
  }
}

}  // namespace
}  // namespace tovake
