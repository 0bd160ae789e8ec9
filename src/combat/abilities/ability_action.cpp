/*
 * Runs an ability from start to end by ticks, and reports it to the display by frames. Execute
 * stamps ExecutionTick, and OnTick derives unlocks, timed events and the end from the ticks passed
 * since then, so ticks simulated again can reach the same steps. The state authority alone writes
 * Server_IsExecuting and Server_IsExecutionCancelled, whose changes drive the audio and the
 * proxies' start visuals. OnRender compares cooldown and cost with the previous frame and raises
 * events on a change.
 */
#include "combat/abilities/ability_action.h"

#include "combat/abilities/ability_task.h"
#include "combat/abilities/entity_action_controller.h"
#include "combat/abilities/hud/aiming.h"
#include "combat/entities/game_entity.h"
#include "platform/audio/audio_source.h"
#include "platform/net/describe_network.h"

namespace tovake {
namespace {

// A lock time of 0 is never over here; such a lock ends with the execution. With 0.5 the result is
// false at 0.4 s and true from 0.5 s on.
bool IsLockOver(bool locks, float lockTime, float elapsedTime) {
  return locks && !Approximately(lockTime, 0) && elapsedTime >= lockTime;
}

}  // namespace

void NetworkEvent::Describe(Type<NetworkEvent>& type) { type.FIELD(enabled).FIELD(networkEvent).FIELD(delayTime); }

void AbilityActionExecutionSettings::Describe(Type<AbilityActionExecutionSettings>& type) {
  type.FIELD(playAnimationOnExecute).FIELD(animationStateLayer).FIELD(animationStateId).FIELD(rotateToTargetOnExecute);
  type.FIELD(lockRotationDuringExecuting).FIELD(lockRotationTime);
  type.FIELD(lockMovementDuringExecuting).FIELD(lockMovementTime).FIELD(executeDuration);
}

bool AbilityActionExecutionSettings::ShouldUnlockMovementDuringExecuting(float elapsedTime) const {
  return IsLockOver(lockMovementDuringExecuting, lockMovementTime, elapsedTime);
}

bool AbilityActionExecutionSettings::ShouldUnlockRotationDuringExecuting(float elapsedTime) const {
  return IsLockOver(lockRotationDuringExecuting, lockRotationTime, elapsedTime);
}

void AbilityAction::Describe(Type<AbilityAction>& type) {
  type.Extends<NetworkBehaviour>().FIELD(abilityId).FIELD(executionSettings).FIELD(cancellableAbilitylookup);
  type.FIELD(animationEvents).FIELD(tasks).FIELD(networkExecutionEvents).FIELD(ExecutionStartedVisualEvent);
  type.OPTIONAL(abilityAudio).FIELD(stopAudioOnEnded).FIELD(stopAudioOnCancelled).METHOD(Execute).METHOD(CanExecute);
  // The cooldown and ExecutionTick are registered for the owner alone, so other players' machines
  // must go by Server_IsExecuting, not IsExecuting().
  type.NETWORKED_FOR_OWNER(CooldownTimer).NETWORKED(Server_IsExecuting, OnChanged_IsExecuting);
  type.NETWORKED(Server_IsExecutionCancelled).NETWORKED_FOR_OWNER(ExecutionTick);
}
REGISTER_TYPE(AbilityAction);

void AbilityAction::Initialize(AbilityDefinition* def, EntityActionController& controller, GameEntity& entity) {
  actionController = controller;
  owner = entity;
  definition = def;
  // The definition stays null, which makes IsUsable false, so Execute and OnTick return at once.
  if (!def) return LogError("AbilityAction init failed: Ability Definition invalid. Id: {}", abilityId);

  stats = def->stats;
  for (const Ref<AbilityActionTask>& task : tasks) task->Initialize(*def, controller, entity);
  isAimable = GetComponent<AimableAbility>() != nullptr;
  // Worked out once, as events are matched by whole ticks. At 60 ticks a second, a delay of 0.5 s
  // becomes 30.
  for (NetworkEvent& event : networkExecutionEvents) event.tickDelay = SecondsToTicks(event.delayTime);
}

// Nothing sets isComplete back to true, so the refusal lasts as long as the component.
void AbilityAction::Refuse(std::string_view missing) {
  LogError("AbilityAction init failed: it has no {}. Id: {}", missing, abilityId);
  isComplete = false;
}

// A requirement of 0 or less is not tested. Having exactly the required amount is enough.
bool AbilityAction::HasSufficientStatsToExecute() const {
  if (stats.mpRequired > 0 && actionController->GetCurrentMp() < stats.mpRequired) return false;
  return stats.ultimateChargeRequired <= 0 ||
         actionController->GetCurrentUltimateCharge() >= stats.ultimateChargeRequired;
}

// Means something only during an execution, since ExecutionTick is 0 otherwise and the time would
// count from tick 0. An ability missing from the table cannot cancel; one listed with 0.5 can from
// 0.5 s on.
bool AbilityAction::CanCancelByAbility(const AbilityAction& newAbility) const {
  const float* earliest = cancellableAbilitylookup.Find(&newAbility);
  return earliest && *earliest <= ElapsedTime();
}

void AbilityAction::Execute() {
  if (!IsUsable()) return;
  // Kept for the display, which needs the whole length to show a share. A cooldown of 10 s with a
  // multiplier of 0.8 gives 8 s.
  lastCooldownLength = stats.cooldown * actionController->GetCooldownMultiplier();
  CooldownTimer = TickTimer::CreateFromSeconds(Runner(), lastCooldownLength);
  // Must be set before the calls at the end, which count from it. On a restart this moves the
  // start, and no ended or cancelled event is raised for the earlier run.
  ExecutionTick = Runner().Tick();

  const AbilityActionExecutionSettings& settings = executionSettings;
  actionController->ConsumeAbilityCost(stats);
  if (settings.lockRotationDuringExecuting) actionController->SetRotationEnabled(false);
  if (settings.lockMovementDuringExecuting) actionController->SetMovementEnabled(false);
  if (settings.rotateToTargetOnExecute) actionController->RotateToTarget();
  if (settings.playAnimationOnExecute) {
    actionController->ChangeAnimation(settings.animationStateLayer, settings.animationStateId, true);
  }
  if (definition->applySelfAffectorOnExecution) actionController->ApplyAffector(definition->selfAffectorInfo);

  OnAbilityStarted();
  // Raises the events without delay in the starting tick itself.
  CheckNetworkEvents();
}

void AbilityAction::CancelExecution(CharacterAbilityActionType) { OnAbilityCancelled(); }

void AbilityAction::InvokeAnimationEvent(int index) {
  // The test for a negative index has to precede the cast, which would turn it into a huge number.
  if (index < 0 || index >= std::ssize(animationEvents)) return LogError("Animation Event Index Out of Range.");
  animationEvents[static_cast<size_t>(index)].Raise();
}

void AbilityAction::OnTick() {
  if (!IsExecuting() || !IsUsable()) return;
  const int elapsedTicks = ElapsedTicks();
  // The last tick of the duration still counts. With 30 ticks and a start at tick 100, events run
  // up to tick 130 and the end comes at 131. An event with a longer delay is not reached. A
  // negative duration is taken as 0, which ends the execution on the next tick.
  if (elapsedTicks > std::max(SecondsToTicks(executionSettings.executeDuration), 0)) return OnAbilityEnded();
  CheckMovementRotationUnlocking();
  if (elapsedTicks > 0) CheckNetworkEvents();  // Execute has raised those of its own tick
}

// The tests stay true once the lock time has passed, so the unlock is repeated on every later tick
// of the execution.
void AbilityAction::CheckMovementRotationUnlocking() {
  if (executionSettings.ShouldUnlockMovementDuringExecuting(ElapsedTime())) actionController->SetMovementEnabled(true);
  if (executionSettings.ShouldUnlockRotationDuringExecuting(ElapsedTime())) actionController->SetRotationEnabled(true);
}

void AbilityAction::CheckNetworkEvents() {
  const int elapsedTicks = ElapsedTicks();
  for (const NetworkEvent& event : networkExecutionEvents) {
    if (!event.enabled) continue;
    // Relies on the list being sorted by delay: an event placed after a later one would be missed
    // in its tick.
    if (event.tickDelay > elapsedTicks) break;
    // Equality, not at least, makes an event come once in a pass through the ticks.
    if (event.tickDelay == elapsedTicks) event.networkEvent.Raise();
  }
}

void AbilityAction::OnAbilityStarted() {
  if (HasStateAuthority()) {
    Server_IsExecutionCancelled = false;
    Server_IsExecuting = true;
  }
  ExecutionStartedNetworkEvent.Raise();
  // Ticks run again after a correction are not forward ticks and so do not repeat the visuals.
  // Proxies get theirs from OnChanged_IsExecuting.
  if (Runner().IsForward() && Runner().IsPlayer()) ExecutionStartedVisualEvent.Raise();
}

void AbilityAction::OnAbilityEnded() {
  OnEndedOrCancelledExecution();
  ExecutionEndedNetworkEvent.Raise();
}

void AbilityAction::OnAbilityCancelled() {
  // Written before Server_IsExecuting falls, because the handler of that change reads it to choose
  // the audio setting.
  if (HasStateAuthority()) Server_IsExecutionCancelled = true;
  OnEndedOrCancelledExecution();
  ExecutionCancelledNetworkEvent.Raise();
}

// Runs before the ended or cancelled event is raised, so listeners find IsExecuting() false and
// the locks released.
void AbilityAction::OnEndedOrCancelledExecution() {
  if (HasStateAuthority()) Server_IsExecuting = false;
  ExecutionTick = 0;
  // CancelExecution does not test IsUsable, so this can be reached before Initialize has set the
  // controller.
  if (!actionController) return;
  if (executionSettings.lockRotationDuringExecuting) actionController->SetRotationEnabled(true);
  if (executionSettings.lockMovementDuringExecuting) actionController->SetMovementEnabled(true);
}

void AbilityAction::OnRender() {
  CheckCooldownTime();
  CheckSufficientCost();
}

void AbilityAction::CheckCooldownTime() {
  const float current = CurrentCooldown();
  const float previous = std::exchange(prevCooldown, current);
  if (Approximately(current, previous)) return;
  // With 6 s left of 8 s, the share is 0.75. Taking the larger length keeps the share within 1
  // when the timer holds more than the length noted here.
  CooldownUpdatedEvent.Raise(current, InverseLerp(0, std::max(lastCooldownLength, current), current));
  if (previous <= 0 && current > 0) CooldownStartedEvent.Raise();
  if (previous > 0 && current <= 0) CooldownCompletedEvent.Raise();
}

// The stored state begins as false, so the first event comes when the cost can first be met.
void AbilityAction::CheckSufficientCost() {
  const bool sufficient = HasSufficientStatsToExecute();
  if (std::exchange(hasSufficientCostToExecute, sufficient) != sufficient)
    SufficentCostStateUpdatedEvent.Raise(sufficient);
}

void AbilityAction::OnChanged_IsExecuting() {
  // Stands before the audio test, so an ability without audio still shows its visuals on proxies.
  if (Server_IsExecuting && IsProxy()) ExecutionStartedVisualEvent.Raise();
  if (!abilityAudio) return;
  if (Server_IsExecuting) return abilityAudio->Play();
  // The audio plays on past the execution unless the setting for this kind of ending stops it.
  if (Server_IsExecutionCancelled ? stopAudioOnCancelled : stopAudioOnEnded) abilityAudio->Stop();
}

}  // namespace tovake
