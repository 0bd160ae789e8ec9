/*
 * Gives out recovery in steps: once the countdown has run out and the conditions hold, a tick
 * restarts the countdown and raises RecoverHandler with the amount, leaving the change of the stat
 * to the subscribers. A variant measures the time since the last fight.
 */
#include "combat/entities/stats/recovery.h"

#include <limits>

#include "platform/net/describe_network.h"

namespace tovake {

void EntityStatRecoverController::Describe(Type<EntityStatRecoverController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(enableRecover).FIELD(recoverType).FIELD(recoverableConditions);
  type.FIELD(recoverAmountProvider).FIELD(recoverIntervalProvider).FIELD(debug_EnableInfiniteRecover);
  type.FIELD(RecoverHandler).NETWORKED_FOR_OWNER(RecoverCountdownTimer);
}
REGISTER_TYPE(EntityStatRecoverController);

void EntityStatRecoverController::OnTick() {
  // The countdown is not restarted while the conditions fail, so after a long pause the first step
  // comes on the first tick on which they hold.
  if (!RecoverCountdownTimer->ExpiredOrNotRunning(Runner()) || !CanRecover()) return;

  const float interval = recoverIntervalProvider.Value();
  // Without an interval the timer stays expired or unset, which lets the next tick step again.
  if (interval > 0) RecoverCountdownTimer = TickTimer::CreateFromSeconds(Runner(), interval);
  const float bonus = debug_EnableInfiniteRecover ? std::numeric_limits<float>::max() : 0;
  RecoverHandler.Raise(recoverType, recoverAmountProvider.Value() + bonus);
}

void EntityLeaveBattleHpRecoverController::Describe(Type<EntityLeaveBattleHpRecoverController>& type) {
  type.Extends<EntityStatRecoverController>().FIELD(hpRecoverDelayAfterLeaveBattle);
  type.NETWORKED_FOR_OWNER(lastBattleTick).METHOD(SetLastBattleTickToCurrent).METHOD(IsLeftBattleLongEnough);
}
REGISTER_TYPE(EntityLeaveBattleHpRecoverController);

bool EntityLeaveBattleHpRecoverController::IsLeftBattleLongEnough() const {
  // The cast comes before the division to keep fractions of a second. If kTickRate were 60, 180
  // ticks would make 3 seconds, which just meets a delay of 3.
  return hpRecoverDelayAfterLeaveBattle <= static_cast<float>(Runner().Tick() - lastBattleTick) / kTickRate;
}

}  // namespace tovake
