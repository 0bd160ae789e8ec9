/*
 * Holds a timed pool that absorbs damage. Hits drain it, and both an emptied pool and an expired
 * timer end in the same drop, which resets the amount, timer and active flag together.
 */
#include "combat/entities/damage/shield.h"

#include "platform/net/describe_network.h"

namespace tovake {

void EntityShieldController::Describe(Type<EntityShieldController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(indicator).NETWORKED(isActivated, OnChanged_IsActivated);
  type.NETWORKED(remainingShieldAmount).NETWORKED_FOR_OWNER(activateTimer);
}
REGISTER_TYPE(EntityShieldController);

void EntityShieldController::AddShield(float amount, float duration) {
  remainingShieldAmount = std::max(remainingShieldAmount.Get(), amount);
  activateTimer = TickTimer::CreateFromSeconds(Runner(), duration);
  isActivated = true;
}

float EntityShieldController::ConsumeShield(float damage) {
  // With 30 left, a hit of 50 loses 30 and returns 20. Without a shield nothing is absorbed, and
  // the damage passes unchanged.
  const float absorbed = std::clamp(damage, 0.0f, remainingShieldAmount.Get());
  remainingShieldAmount -= absorbed;
  if (absorbed > 0 && remainingShieldAmount <= 0) Drop();
  return damage - absorbed;
}

void EntityShieldController::OnTick() {
  if (isActivated && activateTimer->Expired(Runner())) Drop();
}

void EntityShieldController::Drop() {
  remainingShieldAmount = 0;
  activateTimer = TickTimer();
  isActivated = false;
}

}  // namespace tovake
