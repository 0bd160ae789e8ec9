#pragma once

#include <vector>

#include "combat/abilities/ability_definition.h"
#include "combat/entities/ability_slots.h"
#include "platform/data/dictionary.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class AbilityActionTask;
class AudioSource;
class EntityActionController;
class GameEntity;

// Calls that an ability makes a fixed time into each execution.
struct NetworkEvent {
  static void Describe(Type<NetworkEvent>& type);

  bool enabled = true;
  EventList<> networkEvent;
  float delayTime = 0;
  int tickDelay = 0;
};

struct AbilityActionExecutionSettings {
  static void Describe(Type<AbilityActionExecutionSettings>& type);

  bool ShouldUnlockMovementDuringExecuting(float elapsedTime) const;
  bool ShouldUnlockRotationDuringExecuting(float elapsedTime) const;

  bool playAnimationOnExecute = false;
  int animationStateLayer = 0;
  int animationStateId = 0;
  bool rotateToTargetOnExecute = false;
  // A lock time of 0 holds the lock until the execution is over.
  bool lockRotationDuringExecuting = false;
  float lockRotationTime = 0;
  bool lockMovementDuringExecuting = false;
  float lockMovementTime = 0;
  float executeDuration = 0;
};

// One ability of an entity: a cooldown, a cost, and a time line of events that its template wires to tasks.
//
// The owning client runs an execution ahead of the host, and again after each correction. Whatever is wired to it and
// must happen once tests for the host, or for a forward tick, itself.
class AbilityAction : public NetworkBehaviour {
 public:
  static void Describe(Type<AbilityAction>& type);

  // Without a definition the ability does nothing from then on.
  virtual void Initialize(AbilityDefinition* def, EntityActionController& controller, GameEntity& entity);
  virtual void CancelExecution(CharacterAbilityActionType pendingAbilityType);
  virtual bool CanCancelByAbility(const AbilityAction& newAbility) const;
  // Checks nothing. During an execution it starts again.
  virtual void Execute();

  bool CanExecute() const { return CurrentCooldown() <= 0 && HasSufficientStatsToExecute(); }
  bool HasSufficientStatsToExecute() const;
  float CurrentCooldown() const { return CooldownTimer->RemainingTime(Runner()); }
  bool IsExecuting() const { return ExecutionTick > 0; }
  // False for an ability whose data is incomplete.
  bool IsUsable() const { return definition && isComplete; }
  void InvokeAnimationEvent(int index);
  const AbilityActionDisplayInfo* GetDisplayInfo() const { return definition ? &definition->displayInfo : nullptr; }

  std::string abilityId;
  AbilityActionExecutionSettings executionSettings;
  // The abilities that may cut this one short, and from how many seconds in.
  Dictionary<Ref<AbilityAction>, float> cancellableAbilitylookup;
  std::vector<EventList<>> animationEvents;
  std::vector<Ref<AbilityActionTask>> tasks;
  std::vector<NetworkEvent> networkExecutionEvents;  // by rising delay
  EventList<> ExecutionStartedVisualEvent;           // once for every player, whoever simulates the entity
  Ref<AudioSource> abilityAudio;
  bool stopAudioOnEnded = false;
  bool stopAudioOnCancelled = false;

  // Set by Initialize.
  AbilityActionStats stats;
  Ref<AbilityDefinition> definition;
  bool isAimable = false;

  // For the display, once a frame.
  Event<float, float> CooldownUpdatedEvent;  // the seconds left, and their share of the whole
  Event<> CooldownStartedEvent;
  Event<> CooldownCompletedEvent;
  Event<bool> SufficentCostStateUpdatedEvent;

  // Wherever the tick is simulated.
  Event<> ExecutionStartedNetworkEvent;
  Event<> ExecutionEndedNetworkEvent;
  Event<> ExecutionCancelledNetworkEvent;

  Networked<TickTimer> CooldownTimer;
  Networked<bool> Server_IsExecuting;
  Networked<bool> Server_IsExecutionCancelled;
  Networked<int> ExecutionTick;  // when the running execution started; 0 when there is none

 protected:
  void OnTick() override;

  void OnAbilityStarted();
  void OnAbilityEnded();
  void OnAbilityCancelled();
  int ElapsedTicks() const { return Runner().Tick() - ExecutionTick; }
  // Logs what the data lacks, and leaves the ability unusable.
  void Refuse(std::string_view missing);

  Ref<GameEntity> owner;
  Ref<EntityActionController> actionController;

 private:
  TickPhase GetTickPhase() const override { return TickPhase::Abilities; }
  void OnRender() override;
  void OnChanged_IsExecuting();

  float ElapsedTime() const { return NetworkRunner::DeltaTime() * static_cast<float>(ElapsedTicks()); }
  void CheckMovementRotationUnlocking();
  void CheckNetworkEvents();
  void OnEndedOrCancelledExecution();
  void CheckCooldownTime();
  void CheckSufficientCost();

  bool isComplete = true;
  bool hasSufficientCostToExecute = false;
  float prevCooldown = 0;
  float lastCooldownLength = 0;
};

}  // namespace tovake
