// The records that hits, heals and statuses travel as.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/named_enum.h"
#include "platform/math/math.h"
#include "platform/net/word_codec.h"

namespace tovake {

template <class T>
class Type;

inline constexpr int kNeutralTeam = 0;
inline constexpr int kTeamA = 1;
inline constexpr int kTeamB = 2;

// Flags: whom an attack may hit.
NAMED_ENUM(TeamInteractionType, None = 0, Teammate = 1, Enemy = 2, Neutral = 4);

NAMED_ENUM(EntityStatType, Undefined = 0, Hp = 1, Mp = 2, UltimateCharge = 3, MpRegenAmount = 103,
           MpRegenInterval = 104, UltimateChargeRegenAmount = 105, UltimateChargeRegenInterval = 106,
           MoveSpeedMultiplier = 201, DamageDealtMultiplier = 202, DamageReceivedMultiplier = 203,
           DamageForceLevelTolerance = 204, DamageDealtToUltimateChargeMultiplier = 205,
           DamageReceivedToUltimateChargeMultiplier = 206, CriticalRate = 207, CriticalAdditionalDamageMultiplier = 208,
           CooldownMultiplier = 209, AttackSpeedMultiplier = 210, ShieldMultiplier = 211);

NAMED_ENUM(EntityStatusType, Undefined = 0, Invulnerable = 1, InvulnerableFlash = 2, AutoHeal = 3, Invisible = 4,
           Stun = 101, Slow = 102, Bind = 103, Silence = 104, Burn = 105, Poison = 106, Harden = 107,
           OnePunchWoman_Bloodlust = 241, OnePunchWoman_InnerSpeed = 242, OnePunchWoman_KillingSpree = 243,
           Mercy_HealingBoost = 281, Mercy_OneForAll = 282, Giant_Charge = 321, Monyet_CricRate = 361,
           Monyet_DualCric = 362, Mantis_Charge = 401, Mantis_BloodSeek = 402, DragonGirl_UltiSlow = 461,
           Supard_IronSkin = 521, Supard_Recovery = 522, Lycan_Bloody = 561, Lycan_Doom = 581);

NAMED_ENUM(StatModifierApplyType, None, AdditionalValue, AdditionalMultiplier);
NAMED_ENUM(EntityStatRecoverType, None, FixedAmount, RatioByMaximum, RatioByCurrentValue);

struct EntityStatModifierInfo {
  static void Describe(Type<EntityStatModifierInfo>& type);

  EntityStatType type = EntityStatType::Undefined;
  StatModifierApplyType applyType = StatModifierApplyType::None;
  float value = 0;
};

struct PercentMultiplyModifierInfo {
  static void Describe(Type<PercentMultiplyModifierInfo>& type);

  EntityStatType statType = EntityStatType::Undefined;
  float multiplier = 0;
};

struct StatusApplicationInfo {
  static void Describe(Type<StatusApplicationInfo>& type);

  EntityStatusType statusType = EntityStatusType::Undefined;
  float duration = 0;
};

// Statuses that a hit or an ability applies, in order.
struct EntityAffectorInfo {
  static void Describe(Type<EntityAffectorInfo>& type);

  bool enabled = false;
  std::vector<StatusApplicationInfo> statusApplicationInfos;
};

// Names one of an ability's affectors.
struct CustomAffector {
  static void Describe(Type<CustomAffector>& type);

  bool useSelfAffectorInfo = false;
  std::string customAffectorId;
};

struct DamageStats {
  static void Describe(Type<DamageStats>& type);

  float damage = 0;
  bool applyForceWithStartPosition = false;
  float damageForce = 0;
  int forceLevel = 0;  // a receiver whose tolerance reaches it is not knocked back
  float additionalCriticalRate = 0;
  EntityAffectorInfo affectorInfo;
};

// One hit on its way from attacker to receiver; each step changes `damageStats`.
struct DamageProfileInfo {
  static void Describe(Type<DamageProfileInfo>& type);

  std::string abilityId;
  DamageStats damageStats;
  Vec3 damageTriggerPos;
  Vec3 damageForceDirection;  // its length scales the knock-back
  bool isCritical = false;
};

struct HealStats {
  static void Describe(Type<HealStats>& type);

  EntityStatRecoverType healType = EntityStatRecoverType::None;
  float healAmount = 0;
};

struct EntityRecoverInfo {
  static void Describe(Type<EntityRecoverInfo>& type);

  bool HasRecoverHp() const { return hpRecoverType != EntityStatRecoverType::None; }
  bool HasRecoverMp() const { return !Approximately(mpRecoverValue, 0); }
  bool HasRecoverUltimateCharge() const { return !Approximately(ultimateChargeRecoverValue, 0); }

  EntityStatRecoverType hpRecoverType = EntityStatRecoverType::None;
  float hpRecoverValue = 0;
  float mpRecoverValue = 0;
  float ultimateChargeRecoverValue = 0;
};

// Every ability's id, in the order of the files that define them: the same on every peer that loads the same data. A
// hit names its ability by its number here, which is a few bits where the id would be a few bytes.
class AbilityIdTable {
 public:
  // 1 + the id's place, or 0 for an id that no file defines.
  int NumberOf(std::string_view id);
  // Empty for 0, and for a number that no id has, which a peer may send.
  std::string_view IdOf(int number);

 private:
  const std::vector<std::string>& Ids();

  std::optional<std::vector<std::string>> ids;  // read when first asked for
};

// The last hit that an entity took, replicated so that every peer can show it.
struct EntityDamageVisualInfo {
  EntityDamageVisualInfo() = default;
  EntityDamageVisualInfo(int damage, std::string_view abilityId, AbilityIdTable& abilities, Vec3 hitPosition,
                         int damageTick);

  std::string_view AbilityId(AbilityIdTable& abilities) const&;
  std::string_view AbilityId(AbilityIdTable& abilities) && = delete;

  auto Fields() { return std::tie(damage, abilityNumber, otherAbilityId, hitPosition, damageTick); }

  int damage = 0;
  int abilityNumber = 0;             // in the table; 0 when the id is not there
  NetworkString<32> otherAbilityId;  // the id spelt out, only when it is not in the table
  WorldPosition hitPosition;
  int damageTick = 0;
};

}  // namespace tovake
