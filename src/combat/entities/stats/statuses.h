// Timed conditions on an entity. It carries one component for each status that it can have.
#pragma once

#include "combat/entities/combat_types.h"
#include "platform/data/dictionary.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

class EntityStatusController;
class PrefabSpawner;
struct EntityStatusDefinition;

class EntityStatusNetworked : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityStatusNetworked>& type);

  void Initialize(EntityStatusController& controller, EntityStatusType type);
  void ApplyStatus(float duration);
  // Does nothing while the status is off.
  void RemoveStatus();
  bool IsActivated() const { return Activated; }
  bool IsNotActivated() const { return !Activated; }

  Networked<bool> Activated;
  Networked<TickTimer> endTimer;

  Ref<PrefabSpawner> vfxSpawner;
  Ref<GameObject> vfxObject;  // spawned on first use when it is not given
  EventList<> ActivatedNetworkEvent;
  EventList<> DeactivatedNetworkEvent;
  EventList<> ActivatedVisualEvent;
  EventList<> DeactivatedVisualEvent;
  EntityStatusType statusType = EntityStatusType::Undefined;

 protected:
  virtual void OnNetworkActivated();
  virtual void OnNetworkDeactivated();

 private:
  void OnTick() override;
  void OnChanged_Activated();

  const EntityStatusDefinition* bindedDefinition = nullptr;  // in the library, which outlives every scene
  Ref<EntityStatusController> statusController;
};

// A status that also ends when its charges are used up.
class EntityStatusNetworked_Charge : public EntityStatusNetworked {
 public:
  static void Describe(Type<EntityStatusNetworked_Charge>& type);

  int CurrentCharge() const { return currentCharge; }
  void IncreaseCharge();
  void DecreaseCharge();

  int maxCharge = 10;
  int defaultCharge = 10;
  Networked<int> currentCharge;
  EventList<int> CurrentChargeUpdatedVisualEvent;

 private:
  void OnNetworkActivated() override;
  void OnNetworkDeactivated() override;
  void OnChanged_CurrentCharge() { CurrentChargeUpdatedVisualEvent.Raise(currentCharge); }
};

// All of an entity's statuses.
class EntityStatusController : public Component {
 public:
  static void Describe(Type<EntityStatusController>& type);

  void Initialize();
  void ApplyAffector(const EntityAffectorInfo& affectorInfo);
  void ApplyStatus(const StatusApplicationInfo& info);
  // None, after an error line, for a status that the entity cannot have.
  EntityStatusNetworked* GetStatus(EntityStatusType statusType) const;
  void ClearStatus(EntityStatusType statusType);
  void ClearAllStatuses();
  void OnDeath() { ClearAllStatuses(); }
  void OnRespawn() { ApplyStatus(ownerRespawnStatusApplication); }

  Dictionary<EntityStatusType, Ref<EntityStatusNetworked>> statusLookup;
  StatusApplicationInfo ownerRespawnStatusApplication;
  EventList<const std::vector<EntityStatModifierInfo>&> StatModsApplyHandler;
  EventList<const std::vector<EntityStatModifierInfo>&> StatModsRemoveHandler;
  EventList<EntityStatusNetworked&, EntityStatType, float> PercentMultiplyModifierBindingHandler;
};

// Lets a status's effect grow in and shrink away.
class StatusFxObj : public Component {
 public:
  static void Describe(Type<StatusFxObj>& type);

  void Show();
  void Close();
  void SetDisplay(bool set) { set ? Show() : Close(); }

  Ref<GameObject> main;
  bool scaleOnStart = false;
  bool scaleOnEnd = false;
  float scaleDuration = 0.5f;
};

}  // namespace tovake
