
/*
 * Tests the heroes' abilities, with a table that gives each use its expected effect and with
 * single tests for rules that a table row cannot express. The table serves twice: EveryAbility
 * plays each row and compares host and client, and a HeroKits test sets the rows against the reach
 * of the aim indicators. Each case builds its own Duel, places the victims, taps a slot and lets
 * time run. Expected damage and healing are mostly read from the ability definitions, so a change
 * of balance there need not break a test.
 */
#include "combat/abilities/duel.h"
#include "combat/abilities/entity_action_controller.h"
#include "combat/abilities/hud/aiming.h"
#include "combat/entities/damage/shield.h"
#include "combat/entities/heroes/character_action_controller.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/entity_animation.h"
#include "combat/entities/heroes/player_controller.h"
#include "platform/graphics/models/mesh.h"
#include "platform/graphics/renderers.h"
#include "support/engine/test_app.h"

namespace tovake {
namespace {

using enum GameCharacterId;
using enum EntityStatusType;
using Slot = Duel::Slot;
using testing::ElementsAre;
using testing::FloatNear;

// What one use does to an enemy who stands `distance` ahead, near the end of the ability's reach.
struct Effect {
  GameCharacterId hero;
  Slot slot;
  float distance = 0;
  // The exact number of hits, so one too many fails as well.
  size_t hits = 0;
  // Both status sets must match exactly what the client saw, so a new side effect of an ability
  // has to be added to its row.
  std::set<EntityStatusType> onEnemy;
  std::set<EntityStatusType> onSelf;
  float heroMoves = 0;  // at least
  // Also a lower bound: 0 leaves the movement unchecked, and does not claim that the enemy stood
  // still.
  float enemyMoves = 0;
  bool heals = false;
  bool shields = false;
};

// clang-format off
const Effect kEffects[] = {
    {GunBoy, Slot::Normal, 8.8f, 3},
    {.hero = GunBoy, .slot = Slot::Skill, .distance = 8, .heroMoves = 4},
    {.hero = GunBoy, .slot = Slot::SecondarySkill, .distance = 11.8f, .hits = 1, .onEnemy = {Slow}},
    {GunBoy, Slot::Ultimate, 8.5f, 6},
    {OnePunch, Slot::Normal, 2.6f, 1},
    {.hero = OnePunch, .slot = Slot::Skill, .distance = 8, .onSelf = {OnePunchWoman_Bloodlust, OnePunchWoman_InnerSpeed}, .heroMoves = 4.5f},
    {.hero = OnePunch, .slot = Slot::Ultimate, .distance = 3, .onSelf = {OnePunchWoman_KillingSpree}, .shields = true},
    {Mercy, Slot::Normal, 7.8f, 1},
    {.hero = Mercy, .slot = Slot::Skill, .distance = 3, .onSelf = {Mercy_HealingBoost}, .heals = true},
    {.hero = Mercy, .slot = Slot::Ultimate, .distance = 3.5f, .hits = 10, .onSelf = {Mercy_OneForAll}},
    {.hero = Supard, .slot = Slot::Normal, .distance = 2.9f, .hits = 1, .onSelf = {Harden}, .enemyMoves = 0.3f},
    {.hero = Supard, .slot = Slot::Skill, .distance = 3, .onSelf = {Supard_IronSkin}, .shields = true},
    {.hero = Supard, .slot = Slot::SecondarySkill, .distance = 3, .onSelf = {Supard_Recovery}, .heals = true},
    {.hero = Supard, .slot = Slot::Ultimate, .distance = 4.5f, .hits = 1, .onEnemy = {Slow}, .onSelf = {Invulnerable}, .enemyMoves = 1.5f},
    {Alan, Slot::Normal, 8.3f, 2},
    {.hero = Alan, .slot = Slot::Skill, .distance = 8.2f, .hits = 1, .onEnemy = {Bind}},
    {.hero = Alan, .slot = Slot::SecondarySkill, .distance = 8.8f, .hits = 1, .onEnemy = {Silence}},
    {.hero = Alan, .slot = Slot::Ultimate, .distance = 18, .hits = 1, .onEnemy = {Slow}},
    {Mantis, Slot::Normal, 2.7f, 1},
    {.hero = Mantis, .slot = Slot::Skill, .distance = 6.8f, .hits = 1, .onSelf = {Mantis_Charge}, .heroMoves = 5.5f},
    {.hero = Mantis, .slot = Slot::SecondarySkill, .distance = 3, .onSelf = {Invisible}},
    {.hero = Mantis, .slot = Slot::Ultimate, .distance = 2.6f, .hits = 4, .onSelf = {Mantis_BloodSeek}, .heals = true},
    {.hero = DragonGirl, .slot = Slot::Normal, .distance = 6, .hits = 1, .onEnemy = {Burn}},
    {.hero = DragonGirl, .slot = Slot::Skill, .distance = 9.3f, .hits = 6, .onEnemy = {Burn}},
    {.hero = DragonGirl, .slot = Slot::SecondarySkill, .distance = 8, .heroMoves = 4},
    {.hero = DragonGirl, .slot = Slot::Ultimate, .distance = 7, .hits = 8, .onEnemy = {Burn, DragonGirl_UltiSlow}, .onSelf = {Harden}},
    {Giant, Slot::Normal, 3.1f, 1},
    {.hero = Giant, .slot = Slot::Skill, .distance = 8, .hits = 1, .onEnemy = {Stun}, .onSelf = {Giant_Charge}, .heroMoves = 7, .enemyMoves = 0.8f},
    {.hero = Giant, .slot = Slot::Ultimate, .distance = 4, .hits = 1, .onEnemy = {Stun}, .onSelf = {Harden}},
    {Lycan, Slot::Normal, 3, 1},
    {.hero = Lycan, .slot = Slot::Skill, .distance = 3, .onSelf = {Lycan_Bloody}},
    {Lycan, Slot::Ultimate, 4.2f, 1},
    {Monyet, Slot::Normal, 8.6f, 1},
    {.hero = Monyet, .slot = Slot::Skill, .distance = 9.5f, .hits = 6, .onEnemy = {Slow, Poison}},
    {.hero = Monyet, .slot = Slot::SecondarySkill, .distance = 3, .onSelf = {Monyet_CricRate}},
    {.hero = Monyet, .slot = Slot::Ultimate, .distance = 8.9f, .hits = 1, .onSelf = {Monyet_CricRate, Monyet_DualCric}, .enemyMoves = 0.3f},
};
// clang-format on

class EveryAbility : public testing::TestWithParam<Effect> {};

// One use is followed for 6 s, after which the host's record, the client's view and the agreement
// of the two are checked.
TEST_P(EveryAbility, HasItsDescribedEffectOnTheHostAndTheClient) {
  const Effect& effect = GetParam();
  Duel duel(effect.hero, {.roundTrip = 0.1});
  // Place counts from kHome, but positions are compared in world space. For a distance of 8.8 the
  // enemy starts at z = -5 + 8.8 = 3.8.
  const Vec3 enemyStart = Duel::kHome + kForward * effect.distance;
  duel.Place(Duel::kEnemy, kForward * effect.distance);
  // Wounds the hero, so that a healing ability has something to restore.
  duel.SetStat(Duel::kHero, EntityStatType::Hp, 1000);

  duel.Use(effect.slot);
  duel.RunFor(0.5);
  // Checked early, while a shield is still up. It is an equality, so an ability that should not
  // shield fails if it does.
  EXPECT_EQ(duel.OnClient(Duel::kHero).GetComponent<EntityShieldController>()->isActivated, effect.shields);
  duel.RunFor(5.5);

  const std::vector<float>& hits = duel.hitsTaken[Duel::kEnemy];
  EXPECT_EQ(hits.size(), effect.hits);
  const AbilityDefinition& definition =
      *duel.OnHost(Duel::kHero).actionController->FindAbility(effect.slot)->definition;
  for (const float hit : hits) {
    const float described = definition.GetCustomValue("damage");
    // Each hit must equal the described damage. Double damage is accepted only where the row lists
    // Monyet_DualCric, which is Monyet's ultimate.
    EXPECT_TRUE(hit == described || (effect.onSelf.contains(Monyet_DualCric) && hit == 2 * described)) << hit;
  }
  duel.statusesSeenByClient[Duel::kHero].erase(AutoHeal);  // a passive, which keeps its own time
  EXPECT_EQ(duel.statusesSeenByClient[Duel::kEnemy], effect.onEnemy);
  EXPECT_EQ(duel.statusesSeenByClient[Duel::kHero], effect.onSelf);
  EXPECT_EQ(duel.healedByHero[Duel::kHero] > 0, effect.heals);
  EXPECT_GE(Distance(duel.OnHost(Duel::kHero).GetTransform().Position(), Duel::kHome), effect.heroMoves);
  EXPECT_GE(Distance(duel.OnHost(Duel::kEnemy).GetTransform().Position(), enemyStart), effect.enemyMoves);

  for (const int seat : {Duel::kHero, Duel::kEnemy}) {
    // Movement has ended by now, so the client must have caught up with the host to within 0.02.
    EXPECT_LT(Distance(duel.OnClient(seat).GetTransform().Position(), duel.OnHost(seat).GetTransform().Position()),
              0.02f);
  }
  EXPECT_EQ(Duel::Stat(duel.OnClient(Duel::kEnemy)), Duel::Stat(duel.OnHost(Duel::kEnemy)));
  EXPECT_EQ(duel.OnClient(Duel::kHero).animController->GetCurrentState(1), 0) << "its clip has ended";
}

// Names each case after its row, such as GunBoy_Normal, so a hero and slot may appear only once in
// the table.
INSTANTIATE_TEST_SUITE_P(Heroes, EveryAbility, testing::ValuesIn(kEffects),
                         [](const auto& row) { return EnumName(row.param.hero) + "_" + EnumName(row.param.slot); });

// How far ahead of the hero the slot's aim indicator shows, read from the hero's template; none for a slot that is
// not aimed.
std::optional<float> IndicatedReach(GameCharacterId hero, Slot slot) {
  // A separate app that lives only for this call. Just a number leaves it, so nothing refers to
  // the template afterwards.
  TestApp app;
  const Application::Scope scope(app);
  const Transform& body = CharacterLibrary::instance()->GetCharacterDefinition(hero)->GetInGamePrefab()->GetTransform();
  const Transform* button = body.Find("Abilities/" + (slot == Slot::SecondarySkill ? "Secondary" : EnumName(slot)));
  const AimableAbility* aim = button ? button->GetComponent<AimableAbility>() : nullptr;
  if (!aim) return std::nullopt;
  const Transform& indicator = Ref(aim->aimingIndicator)->GetTransform();
  float reach = 0;
  for (const MeshRenderer* shape : indicator.GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    const Bounds bounds = Ref(shape->mesh)->GetGeometry().bounds.Transformed(shape->GetTransform().LocalToWorld());
    // The three bits of corner choose max or min for x, y and z. Corner 5, binary 101, is max x,
    // min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 point(corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                       corner & 4 ? bounds.max.z : bounds.min.z);
      // Measured along the indicator's own forward axis. Since reach starts at 0, shapes lying
      // wholly behind the hero do not make it negative.
      reach = std::max(reach, indicator.InverseTransformPoint(point).z);
    }
  }
  return reach;
}

// The indicator tells a player what a use will reach: an enemy who stands clear of its end is missed, and a dash that
// strikes nobody ends about where it shows.
TEST(HeroKits, NoAbilityReachesFartherThanItsAimIndicatorShows) {
  constexpr float kBody = 0.5f;  // an enemy is hit by the edge of his body
  constexpr float kClear = 1.2f;
  for (const Effect& effect : kEffects) {
    const std::optional<float> reach = IndicatedReach(effect.hero, effect.slot);
    // Slots without an indicator promise no reach, so there is nothing to compare.
    if (!reach) continue;
    SCOPED_TRACE(EnumName(effect.hero) + " " + EnumName(effect.slot) + fmt::format(", shown reach {}", *reach));
    if (effect.hits > 0) {
      // Keeps the table honest from the other side: with a shown reach of 8, a row may put its
      // enemy at 9 at most.
      EXPECT_LE(effect.distance, *reach + kBody + 0.5f) << "the enemy of its effect is within reach";
    }

    Duel duel(effect.hero);
    // For a reach of 8 the enemy's centre stands at 9.7 and his near edge at 9.2, which is 1.2
    // beyond the end.
    duel.Place(Duel::kEnemy, kForward * (*reach + kBody + kClear));
    duel.Use(effect.slot);
    duel.RunFor(4);
    EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre());
    const float moved = Distance(duel.OnHost(Duel::kHero).GetTransform().Position(), Duel::kHome);
    // Only dashes without a hit of their own are measured; rows such as Giant's charge move the
    // hero too, but strike someone.
    if (effect.heroMoves > 0 && effect.hits == 0) {
      EXPECT_NEAR(moved, *reach, 0.6f);
    }
  }
}

TEST(HeroKits, AComboGoesOnWhileItIsTappedAndStartsAfreshAfterAPause) {
  Duel duel(OnePunch);
  duel.Place(Duel::kEnemy, kForward * 1.5f);
  // The second tap follows in time, then 1 s of rest resets the combo. Taps three, four and five
  // follow closely, so only the fifth is a finisher. Without the reset the third would have been.
  for (const double pause : {0.3, 1.0, 0.3, 0.3, 1.0}) {
    duel.Use(Slot::Normal);
    duel.RunFor(pause);
  }
  const float jab = duel.Described("OneTwoThree");
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(jab, jab, jab, jab, duel.Described("OneTwoThree", "finisher")));
}

TEST(HeroKits, AnotherSlotCutsACombosRunningPartShort) {
  Duel duel(OnePunch);
  duel.Use(Slot::Normal);
  // No time is run between the two taps, so the jab is still under way when the skill arrives.
  duel.Use(Slot::Skill);
  duel.RunFor(0.2);
  // Proves that the skill really began; otherwise an idle jab alone would prove little.
  EXPECT_TRUE(duel.statusesSeenByClient[Duel::kHero].contains(OnePunchWoman_InnerSpeed));
  EXPECT_FALSE(duel.OnHost(Duel::kHero)
                   .GetTransform()
                   .Find("Abilities/Normal/Jab")
                   ->GetComponent<AbilityAction>()
                   ->IsExecuting());
}

TEST(HeroKits, AfterAKnockoutEveryPunchCallsDownLightning) {
  Duel duel(OnePunch);
  duel.Place(Duel::kEnemy, kForward * 1.5f);
  duel.Use(Slot::Ultimate);
  duel.RunFor(0.5);
  // The knockout is made on the other enemy, so it adds nothing to the list of hits checked below.
  duel.Hit(Duel::kHero, Duel::kOtherEnemy, 9999);
  for (int i = 0; i < 3; ++i) {
    duel.Use(Slot::Normal);
    // A full second between punches restarts the combo, so each is a plain jab and no finisher
    // mixes in.
    duel.RunFor(1);
  }
  const float jab = duel.Described("OneTwoThree");
  // The bolt's damage is not pinned down, only that it differs from a jab's.
  const auto bolt = testing::Ne(jab);
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(jab, bolt, jab, bolt, jab, bolt));
}

TEST(HeroKits, AMoteGoesToWhoeverIsWeakestOrElseHealsItsUser) {
  Duel duel(Mercy);
  const float heal = duel.Described("Glimmer", "heal");
  duel.SetStat(Duel::kHero, EntityStatType::Hp, 1000);
  duel.Use(Slot::Normal);
  duel.RunFor(1);
  // Nobody else is in reach yet, so the mote returns to its user at half its worth.
  EXPECT_EQ(duel.healedByHero[Duel::kHero], heal / 2);

  duel.Place(Duel::kEnemy, {0, 0, 2});
  duel.Place(Duel::kAlly, {3, 0, 5});
  duel.SetStat(Duel::kAlly, EntityStatType::Hp, 2000);
  duel.Use(Slot::Normal);
  duel.RunFor(1);
  EXPECT_EQ(duel.healedByHero[Duel::kAlly], heal);
  // The totals add up over the whole duel, so an unchanged half shows that the second mote gave
  // the hero nothing.
  EXPECT_EQ(duel.healedByHero[Duel::kHero], heal / 2);
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty());
}

TEST(HeroKits, TheHaloFollowsItsOwnerAndHealsTheFriendsItReaches) {
  Duel duel(Mercy);
  duel.Place(Duel::kAlly, {0, 0, 8});
  duel.SetStat(Duel::kAlly, EntityStatType::Hp, 1000);
  duel.Use(Slot::Ultimate);
  duel.RunFor(1);
  // The ally is 8 away and out of reach. Moving the hero to 6 leaves 2 between them, and healing
  // starts only if the halo came along.
  EXPECT_EQ(duel.healedByHero[Duel::kAlly], 0);
  EXPECT_EQ(duel.OnClient(Duel::kHero).body->ChildCount(), 1) << "its body rides on her";
  duel.Place(Duel::kHero, {0, 0, 6});
  duel.RunFor(5);
  EXPECT_GT(duel.healedByHero[Duel::kAlly], 1000);
  EXPECT_EQ(duel.OnClient(Duel::kHero).body->ChildCount(), 0) << "its body went with it";
}

TEST(HeroKits, AHitBreaksOffASecondWind) {
  Duel duel(Supard);
  duel.Use(Slot::SecondarySkill);
  duel.RunFor(0.5);
  duel.Hit(Duel::kEnemy, Duel::kHero, 3000);
  const float wounded = Duel::Stat(duel.OnHost(Duel::kHero));
  duel.RunFor(12);
  // Not one heal may come from the ability in all this time. The passive's healing is not credited
  // to the hero, so it shows only in his health, and the ground rules have switched resting off.
  EXPECT_EQ(duel.healedByHero[Duel::kHero], 0);
  EXPECT_GT(Duel::Stat(duel.OnHost(Duel::kHero)), wounded) << "his passive has run by itself";
}

TEST(HeroKits, DoomFindsThoseAtHalfHealthAndTakesAFifthEachSecond) {
  Duel duel(Lycan);
  const float full = Duel::Stat(duel.OnHost(Duel::kEnemy));
  duel.SetStat(Duel::kEnemy, EntityStatType::Hp, full / 2);
  // Just above half health, to pin the threshold from the other side.
  duel.SetStat(Duel::kOtherEnemy, EntityStatType::Hp, full * 0.51f);
  duel.Use(Slot::Ultimate);
  duel.RunFor(2.2);
  const float doom = duel.Described("DoomHowl", "doom");
  const float left = full / 2 - doom;
  // After the first blow each second takes a fifth of what is left. If 1000 remain, that is 200,
  // then a fifth of 800, which is 160, or 0.16 of the 1000. The run of 2.2 s has room for two such
  // ticks.
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy],
              ElementsAre(doom, FloatNear(left * 0.2f, 0.1f), FloatNear(left * 0.16f, 0.1f)));
  EXPECT_TRUE(duel.hitsTaken[Duel::kOtherEnemy].empty());
}

TEST(HeroKits, TheBackSwingStealsLifeAndTwiceOverInAFrenzy) {
  Duel duel(Lycan);
  duel.Place(Duel::kEnemy, kForward * 1.5f);
  duel.SetStat(Duel::kHero, EntityStatType::Hp, 1000);
  duel.Use(Slot::Skill);
  for (int i = 0; i < 2; ++i) {
    // Short enough to keep the combo going, so the second tap is the back swing.
    duel.RunFor(0.45);
    duel.Use(Slot::Normal);
  }
  duel.RunFor(0.5);
  const float second = duel.Described("SwingAxe", "second");
  const float inFrenzy = duel.Described("Frenzy", "share") * (duel.Described("SwingAxe") + second);
  // The frenzy returns its share of both swings, and the back swing adds a tenth of its own
  // damage. With swings of 100 and a share of 0.5 that would be 100 + 10 = 110.
  EXPECT_NEAR(duel.healedByHero[Duel::kHero], inFrenzy + 0.1f * second, 0.1f);
}

TEST(HeroKits, BloodSeekEndsWithItsLastCharge) {
  Duel duel(Mantis);
  duel.SetStat(Duel::kHero, EntityStatType::Hp, 1000);
  duel.Use(Slot::Ultimate);
  duel.RunFor(0.2);
  for (int i = 0; i < 8; ++i) duel.Hit(Duel::kHero, Duel::kEnemy, 100);
  // Eight hits land but only six heal, 35 each, for 210 in all. The last two find no charge left.
  EXPECT_NEAR(duel.healedByHero[Duel::kHero], 6 * 35, 0.1f);
}

TEST(HeroKits, AGiantsBodyIsHarmlessOnceHisChargeIsOver) {
  Duel duel(Giant);
  duel.Use(Slot::Skill);
  duel.RunFor(1);
  // Place adds kHome, so it is taken off first. The enemy then stands exactly where the giant
  // does.
  duel.Place(Duel::kEnemy, duel.OnHost(Duel::kHero).GetTransform().Position() - Duel::kHome);
  EXPECT_TRUE(duel.hitsTaken[Duel::kEnemy].empty());
}

TEST(HeroKits, AnUnseenHeroStaysUnseenWhenSheFindsAGem) {
  Duel duel(Mantis);
  const GameObject& gems = duel.OnClient(Duel::kHero).GetTransform().Find("Display/Head/Top/Gems")->GetGameObject();
  duel.Use(Slot::SecondarySkill);
  duel.RunFor(0.5);
  duel.match.Server().In([&] { duel.match.Server().Seat(Duel::kHero)->GemCollected(); });
  duel.RunFor(0.5);
  EXPECT_FALSE(gems.IsActiveInHierarchy());
  duel.RunFor(3);
  // Shows that the gem did arrive, and that it was hidden before only because she was unseen.
  EXPECT_TRUE(gems.IsActiveInHierarchy());
}

TEST(HeroKits, AComboBegunInTheTickOfItsUsersDeathLandsNoBlow) {
  Duel duel(OnePunch, {.roundTrip = 0.1});
  duel.Place(Duel::kEnemy, kForward * 1.5f);
  duel.Use(Slot::Normal);
  const CharacterActionController& actions = *duel.OnHost(Duel::kHero).actionController;
  // Stops at the moment the host has queued the punch but not yet carried it out. The blow that
  // follows must come before any further frame, or the punch would simply run first.
  ASSERT_TRUE(duel.match.RunUntil([&] { return actions.pendingExecuteAbilityType == Slot::Normal; }, 1));
  duel.Hit(Duel::kOtherEnemy, Duel::kHero, 9999);
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre());
}

TEST(HeroKits, AnAbilityWithoutADefinitionDoesNotHoldUpTheOthers) {
  Duel duel(DragonGirl);
  // Announced before the ability is spoiled, because the error is expected here and not a failure.
  TestMatch::AppOf(duel.match.Server()).ExpectError("Ability Definition invalid");
  duel.match.Server().In([&] {
    CharacterActionController& actions = *duel.OnHost(Duel::kHero).actionController;
    actions.InitializeAbility(*actions.FindAbility(Slot::Skill), nullptr);
  });
  duel.Place(Duel::kEnemy, kForward * 3.0f);
  // The spoiled slot goes first, so the normal attack has to work after the failed one.
  for (const Slot slot : {Slot::Skill, Slot::Normal}) {
    duel.Use(slot);
    duel.RunFor(1);
  }
  EXPECT_THAT(duel.hitsTaken[Duel::kEnemy], ElementsAre(duel.Described("FlameWave")));
}

TEST(HeroKits, ADeadHeroFiresNoMore) {
  Duel duel(GunBoy);
  duel.Place(Duel::kEnemy, kForward * 2.0f);
  duel.Use(Slot::Ultimate);
  duel.RunFor(0.4);
  duel.Hit(Duel::kOtherEnemy, Duel::kHero, 9999);
  duel.RunFor(1);
  // The full volley is six hits. This is an upper limit, since shots fired before the death may
  // still count.
  EXPECT_LE(duel.hitsTaken[Duel::kEnemy].size(), 4);
}

}  // namespace
}  // namespace tovake
