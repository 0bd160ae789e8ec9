/*
 * Follows a hit from the server's damage path to the client's screen: multipliers, shields,
 * criticals, knockback, death and healing, then the number shown above the hero and the colours of
 * the sides. The Damage and Statuses cases both use the arena fixture, strike with Hit or Give on
 * the server, check the server's hero at once, and run the match before they look at the client's.
 * Waits are set just before and just after a duration, so a change to a lifetime or a delay shifts
 * the expected results.
 */
#include "combat/entities/arena_test.h"
#include "combat/entities/damage/damage_trigger.h"
#include "combat/entities/damage/shield.h"
#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/heroes/movement.h"
#include "framework/ui/widgets/layout_components.h"
#include "match/round/player_round_data.h"
#include "platform/graphics/renderers.h"
#include "platform/ui/text.h"
#include "support/engine/recording_graphics.h"

namespace tovake {
namespace {

using enum EntityStatType;
using Damage = ArenaTest;
using Statuses = ArenaTest;

TEST_F(Damage, PassesBothMultipliersThenTheShieldAndChargesUltimates) {
  Stat(Hero(kOwn), DamageDealtMultiplier).SetBaseValue(1.5f);
  Stat(Hero(kEnemy), DamageReceivedMultiplier).SetBaseValue(0.5f);
  // Starting from the minimum leaves room for the charge to grow, so the gain is not cut off at a
  // maximum.
  Stat(Hero(kOwn), UltimateCharge).SetToMin();
  EntityShieldController& shield = *Hero(kEnemy).GetComponent<EntityShieldController>();
  // A weaker but longer shield on top keeps the larger amount and the longer time: 30 points are
  // still there after 1.5 seconds. The hit makes 100 x 1.5 x 0.5 = 75, the shield takes 30, and 45
  // reach the health.
  shield.AddShield(30, 1);
  shield.AddShield(20, 5);
  match.RunFor(1.5);
  EXPECT_TRUE(Seen(kEnemy).GetComponent<EntityShieldController>()->indicator->IsActiveSelf());

  const float charge = Stat(Hero(kOwn), UltimateCharge).Value();
  Hit(kOwn, kEnemy, {.damage = 100});
  EXPECT_EQ(HpLost(Hero(kEnemy)), 45);
  // The charge follows the 45 points that got through and not the 75 before the shield.
  EXPECT_NEAR(Stat(Hero(kOwn), UltimateCharge).Value() - charge,
              45 * Stat(Hero(kOwn), DamageDealtToUltimateChargeMultiplier).Value(), 0.01f);

  match.RunFor(0.2);
  EXPECT_EQ(HpLost(Seen(kEnemy)), 45);
  // The hit used up the shield, so its indicator goes out although the time of 5 seconds is not
  // over.
  EXPECT_FALSE(Seen(kEnemy).GetComponent<EntityShieldController>()->indicator->IsActiveSelf());
  const auto numbers = match.Client(0).In(FindObjectsOfType<DamageNumberDisplay>);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_THAT(numbers[0]->numberText->text, testing::EndsWith("45"));
}

TEST_F(Damage, AHitNamesItsAbilityByNumberAndSpellsOutOnlyAnIdOutsideTheTable) {
  AbilityIdTable& abilities = App().Get<AbilityIdTable>();
  // The first two ids are in the table and travel as a number with no text. The others get number
  // 0 and carry their text, and the empty id must come back empty.
  for (const std::string_view id : {"Frenzy", "SwingAxe", "Test", ""}) {
    const EntityDamageVisualInfo sent(45, id, abilities, Vec3(1.5f, 0, -2.25f), 300);
    const bool isKnown = id == "Frenzy" || id == "SwingAxe";
    EXPECT_EQ(sent.abilityNumber != 0, isKnown) << id;
    EXPECT_EQ(sent.otherAbilityId.View(), isKnown ? "" : id);

    // Goes through the words that are sent, so the id, place and tick must survive the packing,
    // not just the constructor.
    std::array<int32_t, WordCodec<EntityDamageVisualInfo>::kWords> words{};
    WordCodec<EntityDamageVisualInfo>::Write(sent, words.data());
    const EntityDamageVisualInfo received = WordCodec<EntityDamageVisualInfo>::Read(words.data());
    EXPECT_EQ(received.AbilityId(abilities), id);
    EXPECT_EQ(received.hitPosition, sent.hitPosition);
    EXPECT_EQ(received.damageTick, 300);
  }
  // A number that no ability has, as a peer may send, names none.
  EntityDamageVisualInfo forged;
  for (const int number : {-1, 10'000}) {
    forged.abilityNumber = number;
    EXPECT_EQ(forged.AbilityId(abilities), "");
  }
}

TEST_F(Damage, NumbersOfSimultaneousHitsStandApartAndClearOfTheName) {
  // Labels are laid out on the screen, so this peer draws, and the hero hit stands in its view, apart from the own.
  match.Client(0).In([] { RecordingGraphics::Install(); });
  Put(kEnemy, Hero(kOwn).GetTransform().Position() + Vec3(6, 0, -2));
  match.RunFor(0.2);
  // A peer shows one hit of each state it hears of, so the hits come a little apart.
  for (const int attacker : {kOwn, kAlly, 3, kOwn}) {
    Hit(attacker, kEnemy, {.damage = 100});
    match.RunFor(0.07);
  }
  match.RunFor(0.1);
  const Application::Scope client(*match.Client(0).app);
  const Transform& canvas = *Seen(kEnemy).GetTransform().Find("Numbers");
  const Transform& name = *Seen(kEnemy).GetTransform().Find("Display/Head/Top/Name");
  const float nameTop = canvas.InverseTransformPoint(name.Position()).y + 13;  // the plate is 26 units tall
  const Transform& bars = *Seen(kEnemy).GetTransform().Find("Display/Head/Mp");
  const float barsBottom = canvas.InverseTransformPoint(bars.Position()).y - 4.5f;  // the lower bar is 9 units tall

  // A label in the units of the hero's Numbers object. The text size serves as its height, so it
  // reaches from middle.y - size / 2 to middle.y + size / 2.
  struct Box {
    Vec3 middle;
    float size;
  };
  std::vector<Box> boxes;
  for (const DamageNumberDisplay* number : FindObjectsOfType<DamageNumberDisplay>()) {
    boxes.push_back(
        {canvas.InverseTransformPoint(number->numberText->GetTransform().Position()), number->numberText->size});
  }
  ASSERT_EQ(boxes.size(), 4u);
  for (size_t a = 0; a < boxes.size(); ++a) {
    // A number must lie wholly above the name or wholly below the bars; the strip between them is
    // forbidden.
    EXPECT_TRUE(boxes[a].middle.y - boxes[a].size / 2 > nameTop || boxes[a].middle.y + boxes[a].size / 2 < barsBottom)
        << a << " covers the name or the bars";
    // Starting at a + 1 compares a pair once and no label with itself, six pairs for four labels.
    // Two labels are apart if they differ enough in either direction.
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      const Vec3 apart = boxes[a].middle - boxes[b].middle;
      EXPECT_TRUE(std::abs(apart.x) >= 36 || std::abs(apart.y) >= boxes[a].size) << a << " and " << b << " overlap";
    }
  }
}

// A number of four digits is wider than a number's usual room on the screen: its room holds all of it, so that no
// neighbour covers a digit, and a short one keeps the usual room.
TEST_F(Damage, ALongNumberHasRoomForAllItsDigits) {
  match.Client(0).In([] { RecordingGraphics::Install(); });
  Put(kEnemy, Hero(kOwn).GetTransform().Position() + Vec3(6, 0, -2));
  match.RunFor(0.2);
  Hit(kOwn, kEnemy, {.damage = 1120});
  match.RunFor(0.07);
  Hit(kAlly, kEnemy, {.damage = 96});
  match.RunFor(0.3);  // both have popped to their full size
  const Application::Scope client(*match.Client(0).app);
  const auto numbers = FindObjectsOfType<DamageNumberDisplay>();
  ASSERT_EQ(numbers.size(), 2u);
  for (const DamageNumberDisplay* number : numbers) {
    Text& text = *number->numberText;
    const float room = text.GetComponentInParent<ScreenLabelPlacement>()->footprint.x;
    // Measured without a limit on its area, the text gives the full width of a single line, which
    // the reserved room has to cover.
    constexpr float kUnbounded = 1e6f;
    EXPECT_GE(room, text.Measure({kUnbounded, kUnbounded}).x) << text.text;
    if (text.text.size() <= 2) {
      EXPECT_EQ(room, 46) << "the template's room, for " << text.text;
    }
  }
}

// The same hero may fight on both sides, so each wears its side's colour on the ground: allies blue, enemies red.
TEST_F(Damage, EveryHeroIsRingedInItsSidesColourAndTheOwnHeroByItsMarker) {
  const Application::Scope client(*match.Client(0).app);
  // The return type is spelled out because a lambda would otherwise deduce a value and copy the
  // renderer.
  const auto ring = [&](int seat) -> const MeshRenderer& {
    return *Seen(seat).GetTransform().Find("Display/TeamRing")->GetGameObject().GetComponent<MeshRenderer>();
  };
  const Color ally = ring(kAlly).color;
  const Color enemy = ring(kEnemy).color;
  EXPECT_GT(ally.b, ally.r);
  EXPECT_GT(enemy.r, enemy.b);
  // Seats 1 to 3 are one side and 4 to 6 the other, so a second hero of a side has to match the
  // first exactly.
  EXPECT_EQ(ring(3).color, ally);
  EXPECT_EQ(ring(5).color, enemy);
  EXPECT_TRUE(ring(kAlly).GetGameObject().IsActiveInHierarchy());
  EXPECT_FALSE(ring(kOwn).GetGameObject().IsActiveInHierarchy());
  EXPECT_TRUE(Seen(kOwn).GetTransform().Find("Display/OwnMarker")->GetGameObject().IsActiveInHierarchy());
  EXPECT_FALSE(Seen(kAlly).GetTransform().Find("Display/OwnMarker")->GetGameObject().IsActiveInHierarchy());
}

TEST_F(Damage, ACertainCriticalAddsItsBonusAndAnExpiredShieldTakesNothing) {
  Hero(kEnemy).GetComponent<EntityShieldController>()->AddShield(500, 0.5f);
  match.RunFor(0.6);
  // A rate of 1 makes the critical certain, and its bonus turns 100 into 150. Had the shield of
  // 500 outlived its half second, it would have swallowed the hit whole.
  Hit(kOwn, kEnemy, {.damage = 100, .additionalCriticalRate = 1});
  EXPECT_EQ(HpLost(Hero(kEnemy)), 150);
}

TEST_F(Damage, AnInvulnerableHeroGetsNeitherDamageNorPushNorStatus) {
  Give(kEnemy, EntityStatusType::Invulnerable, 1);
  // The push would go along +x, so an untouched x velocity shows that it was refused. All three
  // effects come in one hit to show that none slips through beside the damage.
  Hit(kOwn, kEnemy,
      {.damage = 100, .damageForce = 9, .forceLevel = 9, .affectorInfo = {true, {{EntityStatusType::Stun, 1}}}});
  EXPECT_EQ(HpLost(Hero(kEnemy)), 0);
  EXPECT_FALSE(Has(Hero(kEnemy), EntityStatusType::Stun));
  EXPECT_EQ(Hero(kEnemy).GetComponent<NetworkCharacterControllerPrototype>()->Velocity->x, 0);
}

TEST_F(Damage, OnlyAForceAboveTheToleranceKnocksBack) {
  Put(kEnemy, {});
  Stat(Hero(kEnemy), DamageForceLevelTolerance).SetBaseValue(3);
  // A level equal to the tolerance of 3 is not enough; the push starts at 4, with the same force.
  Hit(kOwn, kEnemy, {.damageForce = 20, .forceLevel = 3});
  match.RunFor(0.5);
  EXPECT_EQ(Place(Hero(kEnemy)).x, 0);

  Hit(kOwn, kEnemy, {.damageForce = 20, .forceLevel = 4});
  match.RunFor(0.5);
  EXPECT_GT(Place(Seen(kEnemy)).x, 1);
}

TEST_F(Damage, AKillingBlowsStatusAndPushDoNotOutliveTheRespawn) {
  const Vec3 home = Place(Hero(kEnemy));
  Put(kEnemy, {});
  Hit(kOwn, kEnemy,
      {.damage = 9000, .damageForce = 30, .forceLevel = 9, .affectorInfo = {true, {{EntityStatusType::Slow, 6}}}});
  // The hero is already dead, so the second blow must add neither a kill nor a death.
  Hit(kAlly, kEnemy, {.damage = 9000});
  EXPECT_EQ(match.Server().Seat(kOwn)->roundData->KillCount, 1);
  EXPECT_EQ(match.Server().Seat(kEnemy)->roundData->DeathCount, 1);

  // The respawn comes about 5 seconds after death: the body is still hidden at 4.9 and shown again
  // at 5.2, when the returned hero is protected for a while.
  match.RunFor(4.9);
  EXPECT_FALSE(Seen(kEnemy).mainDisplay->IsActiveSelf());
  match.RunFor(0.3);
  EXPECT_TRUE(Seen(kEnemy).mainDisplay->IsActiveSelf());
  EXPECT_FALSE(Hero(kEnemy).CanTakeDamage());

  match.RunFor(2);
  EXPECT_EQ(HpLost(Hero(kEnemy)), 0);
  EXPECT_EQ(Stat(Hero(kEnemy), MoveSpeedMultiplier).Value(), 1);
  // The hero was struck at the origin with a strong push, so standing at home shows that neither
  // the old place nor the push carried over.
  EXPECT_LT(Distance(Place(Seen(kEnemy)), home), 0.05f);
  EXPECT_LT(Hero(kEnemy).GetTransform().Forward().z, -0.99f);
}

TEST_F(Damage, HealsStopAtFullHealthAndRestHealsAfterThreeSeconds) {
  Hit(kEnemy, kOwn, {.damage = 1000});
  Hero(kOwn).OnHealingStarted(&Hero(kAlly), "", {EntityStatRecoverType::FixedAmount, 400});
  match.RunFor(2.9);
  // 1000 lost and 400 healed leave 600. Healing by rest has not set in at 2.9 seconds and has at
  // 3.1.
  EXPECT_EQ(HpLost(Hero(kOwn)), 600);
  match.RunFor(0.2);
  const float missing = HpLost(Hero(kOwn));
  EXPECT_LT(missing, 600);

  Hero(kOwn).OnHealingStarted(&Hero(kAlly), "", {EntityStatRecoverType::RatioByMaximum, 1});
  // The second heal offers the full maximum but is credited just for what was missing. With 550
  // missing, the total would be 400 + 550 = 950.
  EXPECT_NEAR(match.Server().Seat(kAlly)->roundData->TotalHealProvided, 400 + missing, 0.01f);
}

TEST_F(Damage, AHazardHitsOnceForEachEntryAndCreditsNobody) {
  TestApp& server = TestMatch::AppOf(match.Server());
  server.AddFile("templates/hazard", R"(
layer: Trigger
components:
  NetworkObject:
  SphereCollider: {radius: 1.5, isTrigger: true, touches: Character}
  DamageTrigger: {damageStats: {damage: 10}, teamInteractionType: Enemy}
)");
  const NetworkObject& hazard = *match.Server().Runner()->Spawn(*LoadAsset<GameObject>("templates/hazard"));
  // In, out and in again: the point 4 away lies beyond the radius of 1.5. Two entries make 2 x 10
  // = 20, and the half second spent inside adds nothing.
  for (const Vec3 position : {Vec3(), Vec3(4, 0, 0), Vec3()}) {
    Put(kEnemy, position);
    match.RunFor(0.5);
  }
  EXPECT_EQ(HpLost(Hero(kEnemy)), 20);

  DamageTrigger& trigger = *hazard.GetComponent<DamageTrigger>();
  // With an owner the trigger judges by the owner's side: it accepts the other team and refuses
  // its own and the neutral one.
  trigger.owner = Hero(kOwn);
  EXPECT_TRUE(trigger.ValidateTeamInteraction(kTeamB));
  EXPECT_FALSE(trigger.ValidateTeamInteraction(kTeamA));
  EXPECT_FALSE(trigger.ValidateTeamInteraction(kNeutralTeam));
}

TEST_F(Statuses, PercentagesAndModifiersAddUpAndComeOffAgain) {
  // This is the client's copy of the stat, so each change on the server needs a short run before
  // it can be read here.
  const EntityStatNetworked& speed = Stat(Seen(kEnemy), MoveSpeedMultiplier);
  Give(kEnemy, EntityStatusType::DragonGirl_UltiSlow, 2);
  match.RunFor(0.2);
  const float scorched = speed.Value();
  EXPECT_LT(scorched, 1);

  Stat(Hero(kEnemy), MoveSpeedMultiplier).ApplyModifier(StatModifierApplyType::AdditionalMultiplier, 0.2f);
  match.RunFor(0.2);
  // The modifier is added and not multiplied. With a slowed speed of 0.6, for example, the sum is
  // 0.8, where a product with 1.2 would give 0.72. Once the status ends, 1 + 0.2 remains.
  EXPECT_FLOAT_EQ(speed.Value(), scorched + 0.2f);
  match.RunFor(2);
  EXPECT_FLOAT_EQ(speed.Value(), 1.2f);
}

TEST_F(Statuses, OneThatAnAbilityGivesFromTheStartOutlivesTheFirstRespawn) {
  // A partner whose one ability applies its status to itself on initialization. The status must
  // survive the clean-up of its first respawn, which comes with the spawn.
  TestMatch::AppOf(match.Server()).AddFile("templates/test_veteran", R"(
extends: templates/match/objects/training_partner
components:
  EnemyController: {characterDefinition: {abilityDefinitions: [abilities/ShieldBash]}}
  CharacterActionController: {abilityLookupById: {ShieldBash: .}}
  AbilityAction: {abilityId: ShieldBash, tasks: [.]}
  AbilityActionTask_SelfAffector: {applyOnInitialized: true, statusController: StatusController}
)");
  const GameCharacter& veteran =
      *match.Server().Runner()->Spawn(*LoadAsset<GameObject>("templates/test_veteran"))->GetComponent<GameCharacter>();
  match.RunFor(0.1);
  EXPECT_TRUE(Has(veteran, EntityStatusType::Harden));
  // Read while the status lasts, because two seconds later the tolerance has to be back at 0.
  const float hardened = Stat(veteran, DamageForceLevelTolerance).Value();
  match.RunFor(2);
  EXPECT_GT(hardened, 0);
  EXPECT_EQ(Stat(veteran, DamageForceLevelTolerance).Value(), 0);
}

TEST_F(Statuses, ASecondApplicationKeepsTheLongerTimeAndAddsNoModifier) {
  Give(kEnemy, EntityStatusType::Slow, 2);
  const float slowed = Stat(Hero(kEnemy), MoveSpeedMultiplier).Value();
  // The shorter time must neither replace nor extend the first: replaced, the slow would end after
  // 1 second, and added up after 3. It ends between 1.9 and 2.1.
  Give(kEnemy, EntityStatusType::Slow, 1);
  // Comparisons with NaN are false, so a check like seconds <= 0 would let this duration through.
  // The status must be refused.
  Give(kEnemy, EntityStatusType::Stun, std::nanf(""));
  EXPECT_FALSE(Has(Hero(kEnemy), EntityStatusType::Stun));

  match.RunFor(1.9);
  // A modifier applied twice would have made the hero slower than after the first application.
  EXPECT_EQ(Stat(Hero(kEnemy), MoveSpeedMultiplier).Value(), slowed);
  EXPECT_TRUE(Seen(kEnemy).statusController->GetStatus(EntityStatusType::Slow)->vfxObject->IsActiveInHierarchy());
  match.RunFor(0.2);
  EXPECT_EQ(Stat(Hero(kEnemy), MoveSpeedMultiplier).Value(), 1);
}

}  // namespace
}  // namespace tovake
