#include "combat/entities/combat_types.h"

#include "platform/data/describe.h"

namespace tovake {

void EntityStatModifierInfo::Describe(Type<EntityStatModifierInfo>& type) {
  type.FIELD(type).FIELD(applyType).FIELD(value);
}

void PercentMultiplyModifierInfo::Describe(Type<PercentMultiplyModifierInfo>& type) {
  type.FIELD(statType).FIELD(multiplier);
}

void StatusApplicationInfo::Describe(Type<StatusApplicationInfo>& type) { type.FIELD(statusType).FIELD(duration); }

void EntityAffectorInfo::Describe(Type<EntityAffectorInfo>& type) { type.FIELD(enabled).FIELD(statusApplicationInfos); }

void CustomAffector::Describe(Type<CustomAffector>& type) { type.FIELD(useSelfAffectorInfo).FIELD(customAffectorId); }

void DamageStats::Describe(Type<DamageStats>& type) {
  type.FIELD(damage).FIELD(applyForceWithStartPosition).FIELD(damageForce).FIELD(forceLevel);
  type.FIELD(additionalCriticalRate).FIELD(affectorInfo);
}

void DamageProfileInfo::Describe(Type<DamageProfileInfo>& type) { type.FIELD(abilityId).FIELD(damageStats); }

void HealStats::Describe(Type<HealStats>& type) { type.FIELD(healType).FIELD(healAmount); }

void EntityRecoverInfo::Describe(Type<EntityRecoverInfo>& type) {
  type.FIELD(hpRecoverType).FIELD(hpRecoverValue).FIELD(mpRecoverValue).FIELD(ultimateChargeRecoverValue);
}

}  // namespace tovake
