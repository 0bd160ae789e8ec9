#pragma once

#include "combat/entities/combat_types.h"
#include "framework/core/base/value_providers.h"
#include "platform/data/wiring.h"
#include "platform/net/network_behaviour.h"

namespace tovake {

// Refills one stat in steps, for as long as its conditions hold.
class EntityStatRecoverController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityStatRecoverController>& type);

  bool CanRecover() const { return enableRecover && recoverableConditions.Value(); }

  bool enableRecover = true;
  EntityStatRecoverType recoverType = EntityStatRecoverType::None;
  ConditionsProvider recoverableConditions;
  FloatProvider recoverAmountProvider;
  FloatProvider recoverIntervalProvider;  // seconds; 0 is a step every tick
  bool debug_EnableInfiniteRecover = false;
  EventList<EntityStatRecoverType, float> RecoverHandler;

 private:
  void OnTick() override;

  Networked<TickTimer> RecoverCountdownTimer;
};

// Also keeps the time of the last fight; its template makes IsLeftBattleLongEnough one of the conditions.
class EntityLeaveBattleHpRecoverController : public EntityStatRecoverController {
 public:
  static void Describe(Type<EntityLeaveBattleHpRecoverController>& type);

  void SetLastBattleTickToCurrent() { lastBattleTick = Runner().Tick(); }
  bool IsLeftBattleLongEnough() const;

  float hpRecoverDelayAfterLeaveBattle = 3;

 private:
  Networked<int> lastBattleTick;
};

}  // namespace tovake
