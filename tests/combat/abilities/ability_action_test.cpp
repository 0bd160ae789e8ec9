/*
 * Tests how an ability runs: its timed events, movement lock, cancelling, faulty setups and the
 * animation that goes with it. Most tests spawn a small entity on the host from a template written
 * here, whose events call a diary component. The entity's executor starts the ability every two
 * seconds, the match is run for a chosen time, and the diary's texts with their ticks are
 * compared. The last test uses real heroes instead and watches one player's hero from another
 * player's client.
 */
#include "combat/abilities/composite_abilities.h"
#include "combat/abilities/duel.h"
#include "combat/abilities/entity_action_controller.h"
#include "combat/entities/heroes/entity_animation.h"
#include "combat/entities/heroes/player_controller.h"
#include "combat/entities/stats/statuses.h"
#include "platform/data/describe.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

using testing::ElementsAre;

// Writes down what it is told, with the ticks since the first entry.
class AbilityDiary : public NetworkBehaviour {
 public:
  // The template's events name these methods as text, so they have to be registered here.
  static void Describe(Type<AbilityDiary>& type) { type.Extends<NetworkBehaviour>().METHOD(Note).METHOD(NoteMovement); }

  void Note(const std::string& what) {
    // Counting from the first entry makes the ticks independent of how long the match took to
    // start.
    if (entries.empty()) firstTick = Runner().Tick();
    entries.push_back(fmt::format("{} {}", Runner().Tick() - firstTick, what));
  }
  void NoteMovement(bool enabled) {
    // Writes changes alone. The lock may be reported repeatedly with the same value, and a first
    // "free" is no change because movement starts enabled.
    if (std::exchange(canMove, enabled) != enabled) Note(enabled ? "free" : "held");
  }

  std::vector<std::string> entries;

 private:
  int firstTick = 0;
  bool canMove = true;
};
REGISTER_TYPE(AbilityDiary);

class TotemEntity : public GameEntity {};
REGISTER_TYPE(TotemEntity);

// The main ability lasts 0.5 seconds and holds movement for the first 0.2. Its events sit at the
// start, at 0.1, exactly at the end and, at 0.6, beyond it; the one at 0.4 is disabled. The second
// ability has no parts and serves as the one allowed to cancel from 0.25 seconds on. In the Cast
// state, two entries share event 0, and the entry for event 1 is forced both when a transition
// starts and on exit.
constexpr const char* kTotem = R"(
components:
  NetworkObject:
  TotemEntity: {body: ., mainDisplay: Look}
  AbilityDiary:
  EntityActionController:
    owner: .
    cooldownMultiplierProvider: 1
    abilityLookupById: {Coconut: AbilityAction#main}
    EntityMovementEnablingHandler: [AbilityDiary.NoteMovement]
    AnimationChangingHandler: [EntityAnimationController.ChangeStateFromAbility]
  EntityAnimationController: {owner: ., AbilityAnimationInvokedEvent: [EntityActionController.OnAbilityAnimationInvoked]}
  AbilityAction#main:
    abilityId: Coconut
    executionSettings: {executeDuration: 0.5, lockMovementDuringExecuting: true, lockMovementTime: 0.2}
    cancellableAbilitylookup: {AbilityAction_Multiple: 0.25}
    networkExecutionEvents:
      - {networkEvent: [{call: AbilityDiary.Note, with: first}]}
      - {delayTime: 0.4, enabled: false, networkEvent: [{call: AbilityDiary.Note, with: disabled}]}
      - {delayTime: 0.1, networkEvent: [{call: AbilityDiary.Note, with: second}]}
      - {delayTime: 0.5, networkEvent: [{call: AbilityDiary.Note, with: last}]}
      - {delayTime: 0.6, networkEvent: [{call: AbilityDiary.Note, with: late}]}
    animationEvents: [{call: AbilityDiary.Note, with: early}, {call: AbilityDiary.Note, with: forced}]
  AbilityAction_Multiple: {abilityId: Hollow}
  AbilityActionAutoExecutor: {bindedAbility: AbilityAction#main, executeInterval: 2}
  AbilityActionNetworkEvents:
    owner: .
    ability: AbilityAction#main
    ExecutionEndedEvent: [{call: AbilityDiary.Note, with: ended}]
    ExecutionCancelledEvent: [{call: AbilityDiary.Note, with: cancelled}]
children:
  Look:
    components:
      AnimationControllerLinker: {animController: /}
      Animator:
        controller:
          parameters: {stateId_Layer0: {type: Int}}
          layers:
            - transitions: [{to: Idle, when: {stateId_Layer0: 0}}, {to: Cast, when: {stateId_Layer0: 9}}]
              states:
                Idle: {}
                Cast:
                  behaviours:
                    - type: EntityAnimationState_Ability
                      stateId: 9
                      abilityId: Coconut
                      abilityEventInfos:
                        - {eventIndex: 0, invokeTime: 0.1, forceInvokeOnStateExit: true}
                        - {eventIndex: 1, invokeTime: 0.8, forceInvokeOnStateTransitionStarted: true, forceInvokeOnStateExit: true}
                        - {eventIndex: 0, invokeTime: 0.9}
)";

// An entity on the host whose one ability runs by itself every two seconds.
class Totem : public testing::Test {
 protected:
  Totem() {
    match.StartRound();
    match.Server().In([this] {
      // The file has to exist in the server's app before it can be loaded and spawned.
      TestMatch::AppOf(match.Server()).AddFile("templates/test_totem", kTotem);
      totem = match.Server().Runner()->Spawn(*LoadAsset<GameObject>("templates/test_totem"));
      Get<EntityAnimationController>().Initialize();
      Get<EntityActionController>().Initialize(Get<GameEntity>(), {LoadAsset<AbilityDefinition>("abilities/Coconut")});
    });
  }

  template <class T>
  T& Get() {
    return *totem->GetComponent<T>();
  }

  TestMatch match{{.botsPlay = false}};
  Ref<NetworkObject> totem;
};

TEST_F(Totem, AnExecutionRaisesEachEventOnceOnItsTick) {
  // At 60 ticks a second, 0.1 is tick 6, the lock of 0.2 ends on 12 and the event at 0.5 still
  // runs on 30, before the end is noted on 31. The event at 0.6 would be tick 36 and never comes.
  // The run stops 0.05 seconds into the second execution, ahead of its event on tick 126.
  match.RunFor(4.05);
  EXPECT_THAT(Get<AbilityDiary>().entries,
              ElementsAre("0 held", "0 first", "6 second", "12 free", "30 last", "31 ended", "120 held", "120 first"));
  EXPECT_FALSE(Get<AbilityAction>().CanExecute());
}

TEST(ProjectileAbility, WithoutShotsStillRunsItsEvents) {
  TestMatch match{{.botsPlay = false}};
  match.StartRound();
  const Ref<NetworkObject> totem = match.Server().In([&] {
    TestMatch::AppOf(match.Server())
        .AddFile("templates/test_totem", ReplaceAll(kTotem, "AbilityAction#main", "AbilityAction_Projectile#main"));
    NetworkObject& spawned = *match.Server().Runner()->Spawn(*LoadAsset<GameObject>("templates/test_totem"));
    spawned.GetComponent<EntityAnimationController>()->Initialize();
    spawned.GetComponent<EntityActionController>()->Initialize(*spawned.GetComponent<GameEntity>(),
                                                               {LoadAsset<AbilityDefinition>("abilities/Coconut")});
    return Ref(&spawned);
  });
  // The execution starts at 2 seconds and its last event is due at 2.5.
  match.RunFor(2.7);
  EXPECT_THAT(totem->GetComponent<AbilityDiary>()->entries, testing::Contains("30 last"));
}

TEST_F(Totem, OnlyAListedAbilityMayCancelAndOnlyFromItsTime) {
  AbilityAction& ability = Get<AbilityAction>();
  ASSERT_TRUE(match.RunUntil([&] { return ability.IsExecuting(); }));
  EXPECT_FALSE(ability.CanCancelByAbility(Get<AbilityAction_Multiple>()));
  // 0.3 seconds is past the 0.25 listed for this ability. The ability itself is not in its own
  // list, so it may not cancel itself at any time.
  match.RunFor(0.3);
  EXPECT_TRUE(ability.CanCancelByAbility(Get<AbilityAction_Multiple>()));
  EXPECT_FALSE(ability.CanCancelByAbility(ability));
  match.Server().In([&] { ability.CancelExecution({}); });
  match.RunFor(1);
  // 0.3 seconds are 18 ticks. Being the last entry a second later, it also shows that neither
  // "last" nor "ended" follows a cancelled execution.
  EXPECT_EQ(Get<AbilityDiary>().entries.back(), "18 cancelled");
}

TEST_F(Totem, AnAbilityWithoutADefinitionOrPartsSaysSoAndDoesNothing) {
  TestApp& server = TestMatch::AppOf(match.Server());
  server.ExpectError("AbilityAction init failed: Ability Definition invalid. Id: Coconut");
  server.ExpectError("it has no parts. Id: Hollow");
  match.Server().In([&] {
    auto& controller = Get<EntityActionController>();
    // Borrows the other ability's definition, so that this one passes the check for a definition
    // and fails for its missing parts.
    controller.InitializeAbility(Get<AbilityAction_Multiple>(), Get<AbilityAction>().definition);
    Get<AbilityAction_Multiple>().Execute();
    controller.Initialize(Get<GameEntity>(), {});
  });
  // Long enough for the executor's first attempt at 2 seconds, which must do nothing.
  match.RunFor(3);
  EXPECT_TRUE(Get<AbilityDiary>().entries.empty());
}

TEST_F(Totem, AnInterruptedClipRaisesItsForcedEventsOnceForEachEntry) {
  // Otherwise the ability would run by itself and add its own entries.
  match.Server().In([&] { Get<AbilityActionAutoExecutor>().SetEnabled(false); });
  // Enters and leaves the clip twice, each time before the marks at 0.8 and 0.9. "early" is not
  // raised again on exit, "forced" comes once although both of its conditions occur, and the
  // unforced entry at 0.9 is lost.
  for (const int state : {9, 0, 9, 0}) {
    match.Server().In([&] { Get<EntityAnimationController>().ChangeState(0, state); });
    match.RunFor(0.5);
  }
  using testing::EndsWith;
  EXPECT_THAT(Get<AbilityDiary>().entries,
              ElementsAre(EndsWith("early"), EndsWith("forced"), EndsWith("early"), EndsWith("forced")));
}

TEST(HeroAnimation, AnotherPlayersHeroIsSeenToRunAttackAndBeStunned) {
  TestMatch match({.clients = 2, .heroes = {6, 6, 6, 6, 6, 6}, .link = {.roundTrip = 0.1}, .botsPlay = false});
  match.StartRound();
  const int seat = match.Client(0).LocalSeat()->playerIndex;
  // This is client 1's copy of client 0's hero, so what it shows has travelled through the server.
  Animator& seen = *match.Client(1).Seat(seat)->gameCharacter->animController->anim;
  // Waits up to 1.5 seconds, which leaves room for the round trip of 0.1.
  const auto reaches = [&](int layer, std::string_view state) {
    return match.RunUntil([&] { return seen.GetCurrentStateInfo(layer).name == state; }, 1.5);
  };
  UiDriver player(*match.Client(0).app, [&] { match.RunFrame(); });
  match.RunFor(2);

  player.SetKey(KeyCode::W, true);
  EXPECT_TRUE(reaches(0, "Run"));
  player.SetKey(KeyCode::W, false);
  EXPECT_TRUE(reaches(0, "Idle"));
  // Attacks twice, because a second attack must be seen as a new one and not be taken for the
  // state already shown.
  for (int i = 0; i < 2; ++i) {
    player.TapKey(KeyCode::Space);
    EXPECT_TRUE(reaches(1, "Attack"));
    EXPECT_TRUE(reaches(1, "None"));
    match.RunFor(0.6);
  }
  // Applied on the server, unlike the key presses. It has to appear on the watching client and
  // wear off again within the time reaches allows.
  match.Server().In(
      [&] { match.Server().Seat(seat)->gameCharacter->statusController->ApplyStatus({EntityStatusType::Stun, 1}); });
  EXPECT_TRUE(reaches(0, "Stun"));
  EXPECT_TRUE(reaches(0, "Idle"));
}

}  // namespace
}  // namespace tovake
