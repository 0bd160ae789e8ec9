#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

// A pool that takes damage in place of the hit points, until it is used up or its time is over.
class EntityShieldController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityShieldController>& type);

  // Shields do not stack: the larger amount stays, and the time starts again.
  void AddShield(float amount, float duration);
  // Gives what is left of the damage.
  float ConsumeShield(float damage);

  Ref<GameObject> indicator;
  Networked<bool> isActivated;
  Networked<float> remainingShieldAmount;
  Networked<TickTimer> activateTimer;

 private:
  void OnTick() override;
  void OnChanged_IsActivated() { indicator->SetActive(isActivated); }
  void Drop();
};

}  // namespace tovake
