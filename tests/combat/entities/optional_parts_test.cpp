// Components and rules that data can ask for, though no hero does.
#include "combat/entities/arena_test.h"
#include "combat/entities/entity_events.h"
#include "combat/entities/stats/status_library.h"
#include "platform/animation/animator.h"

namespace tovake {
namespace {

using OptionalParts = ArenaTest;
using Locomotion = EngineTest;

// Each status is given twice for one second. Slow, switched to Addition, lasts 1 + 1 = 2 seconds
// and so is still there at 1.8 and gone at 2.4. Silence keeps the longer of its two times, one
// second, and is gone by 1.8.
TEST_F(OptionalParts, AnAdditionStatusAddsUpItsTimesWhereOthersKeepTheLongest) {
  using enum EntityStatusType;
  auto& definitions = EntityStatusLibrary::instance()->definitions;
  // The change is made in the shared library itself, so it has to come before the first Give for
  // both Slows to be added up. The library must hold a definition of Slow, since the iterator is
  // used at once.
  std::ranges::find(definitions, Slow, &EntityStatusDefinition::type)->applyType = EntityStatusApplyType::Addition;
  for (const EntityStatusType status : {Slow, Silence, Slow, Silence}) Give(kEnemy, status, 1);
  match.RunFor(1.8);
  EXPECT_TRUE(Has(Seen(kEnemy), Slow));
  EXPECT_FALSE(Has(Seen(kEnemy), Silence));
  match.RunFor(0.6);
  EXPECT_FALSE(Has(Seen(kEnemy), Slow));
}

TEST_F(OptionalParts, DebugModeAppliesItsModifiersAfterTwoSeconds) {
  GameObject& placed = TestMatch::AppOf(match.Server()).Spawn(R"(
    extends: resources/Heroes/DragonGirl
    active: false
    children:
      Debug:
        components:
          EntityStatsDebugMode:
            statsController: /StatsController
            autoEnable: true
            mods: [{type: DamageDealtMultiplier, applyType: AdditionalValue, value: 2}])");
  // Only the match can bring a hero to life, so the component is handed over to one who is playing.
  Transform& debug = *placed.GetTransform().Find("Debug");
  // The path in the data leads to the controller of the placed hero, which is inactive. The
  // reference has to point at the playing hero before the move below, or the modifier would go to
  // the wrong stats.
  debug.GetComponent<EntityStatsDebugMode>()->statsController =
      Hero(kOwn).GetComponentInChildren<CharacterStatsController>();
  debug.SetParent(&Hero(kOwn).GetTransform(), false);
  // The stat is held by reference, so both checks read its current value: 1 at 1.8 seconds, then 1
  // + 2 = 3 at 2.2, once the additional value has been applied.
  const EntityStatNetworked& damage = Stat(Hero(kOwn), EntityStatType::DamageDealtMultiplier);
  match.RunFor(1.8);
  EXPECT_EQ(damage.Value(), 1);
  match.RunFor(0.4);
  EXPECT_EQ(damage.Value(), 3);
}

TEST_F(OptionalParts, VisualEventsRelayAHitADeathAndARespawn) {
  GameObject& placed = TestMatch::AppOf(match.Server()).Spawn(R"(
      components:
        GameEntityVisualEvents:
          assignEventsOnAwake: false
          DamageReceivedEvent: [{call: Hit/GameObject.SetActive, with: true}]
          DeathEvent: [{call: Dead/GameObject.SetActive, with: true}]
          RespawnEvent: [{call: Dead/GameObject.SetActive, with: false}]
      children: {Hit: {active: false}, Dead: {active: false}})");
  GameEntityVisualEvents& events = *placed.GetComponent<GameEntityVisualEvents>();
  // No entity is known while the object is spawned, which is why assignEventsOnAwake is off. The
  // entity must be set before AssignEvents, which hooks the three lists up to it.
  events.entity = Hero(kEnemy);
  events.AssignEvents();
  const auto isLit = [&](const char* lamp) { return placed.GetTransform().Find(lamp)->GetGameObject().IsActiveSelf(); };
  Hit(kOwn, kEnemy, {.damage = 10});
  EXPECT_TRUE(isLit("Hit"));
  EXPECT_FALSE(isLit("Dead"));
  Hit(kOwn, kEnemy, {.damage = 99999});
  EXPECT_TRUE(isLit("Dead"));
  // Only RespawnEvent switches this lamp off, so its going dark within 15 seconds shows that the
  // respawn was relayed.
  EXPECT_TRUE(match.RunUntil([&] { return !isLit("Dead"); }, 15));
}

// A turn of 90 degrees about Y makes the walker face +X, with its right side towards -Z. The world
// velocity (4, 0, 1) is therefore 4 ahead and -1 to the side, and the multiplier of 0.5 turns the
// 4 into 2.
TEST_F(Locomotion, GivesTheAnimatorTheVelocityAsTheWalkerFacesIt) {
  GameObject& walker = app.Spawn(R"(
    rotation: [0, 90, 0]
    components:
      Animator: {controller: {parameters: {side: {type: Float}, ahead: {type: Float}}, layers: [{states: {Idle: {}}}]}}
      AnimatorLocomotionController: {param_VelocityX: side, param_VelocityY: ahead, velocityMultiplierY: 0.5})");
  app.RunFrames(1);
  for (int frame = 0; frame < 120; ++frame) {
    walker.GetTransform().SetPosition(walker.GetTransform().Position() + Vec3(4, 0, 1) * app.clock.deltaTime);
    app.RunFrames(1);
  }
  EXPECT_NEAR(walker.GetComponent<Animator>()->GetFloat("side"), -1, 0.01f);
  EXPECT_NEAR(walker.GetComponent<Animator>()->GetFloat("ahead"), 2, 0.01f);
}

}  // namespace
}  // namespace tovake
