/*
 * Turns damage, heals and modifiers into changes of an entity's stats, which it finds by type in
 * statLookup. Damage lowers Hp first, then informs attacker and owner, and ends in a death if Hp
 * sits at its minimum. Heals report what the stat really gained, not what was asked for, and
 * HealHp also networks that gain so that a change callback can show it. The hero variant fills
 * gaps in the definitions with defaults.
 */
#include "combat/entities/stats/stats_controller.h"

#include "combat/entities/game_entity.h"
#include "combat/entities/heroes/character_definition.h"
#include "platform/net/describe_network.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

// Gives by how much the stat really rose.
float Gain(EntityStatNetworked& stat, float amount) {
  // Reads the final value on both sides of the change, so clamping and modifiers count: at an
  // unmodified 90 of 100, adding 30 returns 10. A loss comes back negative.
  const float before = stat.Value();
  stat.AddValue(amount);
  return stat.Value() - before;
}

}  // namespace

void EntityStatsController::Describe(Type<EntityStatsController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(owner).FIELD(healedVisualEvent).FIELD(statLookup);
  type.NETWORKED(lastHealedInfo, OnChanged_LastHealedInfo);
  type.METHOD(AddHp).METHOD(AddMp).METHOD(AddUltimateCharge).METHOD(ConsumeHp).METHOD(ConsumeMp).METHOD(SetHp);
  type.METHOD(ConsumeAllUltimateCharge).METHOD(RecoverHpValue).METHOD(OnDamageTaken).METHOD(ApplyStatModifiers);
  type.METHOD(RemoveStatModifiers).METHOD(BindPercentMultiplyModifierToStat);
}
REGISTER_TYPE(EntityStatsController);

void EntityStatsController::Initialize(const EntityStatDefinitionLookup& baseStatsLookup) {
  // Has to be stored before InitStats, which takes the definitions from it.
  statDefinitionLookup = baseStatsLookup;
  owner->RespawnResetEvent.Subscribe(this, &EntityStatsController::ResetStats);
  InitStats();
}

void EntityStatsController::InitStats() {
  for (const auto& [statType, stat] : statLookup) {
    // A stat without a definition is passed over and keeps the values it has.
    if (const EntityStatDefinition* definition = statDefinitionLookup.Find(statType)) stat->Initialize(*definition);
  }
}

void EntityStatsController::ResetStats() {
  for (const auto& [statType, stat] : statLookup) stat->ResetStat();
}

EntityStatNetworked* EntityStatsController::FindStat(EntityStatType statType) const {
  const Ref<EntityStatNetworked>* stat = statLookup.Find(statType);
  return stat ? stat->Get() : nullptr;
}

void EntityStatsController::AddValue(EntityStatType statType, float amount) {
  if (EntityStatNetworked* stat = FindStat(statType)) stat->AddValue(amount);
}

void EntityStatsController::ConsumeAllUltimateCharge() {
  if (EntityStatNetworked* charge = FindStat(EntityStatType::UltimateCharge)) charge->SetToMin();
}

void EntityStatsController::SetHp(int amount) {
  if (EntityStatNetworked* hp = FindStat(EntityStatType::Hp)) hp->SetBaseValue(static_cast<float>(amount));
}

void EntityStatsController::RecoverValue(EntityStatType statType, EntityStatRecoverType recoverType,
                                         float recoverValue) {
  if (EntityStatNetworked* stat = FindStat(statType)) stat->RecoverValue(recoverType, recoverValue);
}

void EntityStatsController::RecoverHpValue(EntityStatRecoverType recoverType, float recoverValue) {
  EntityStatNetworked* hp = FindStat(EntityStatType::Hp);
  if (!hp) return;
  // This goes to Gain directly and not through the stat's own RecoverValue, because the gain
  // decides whether a heal is reported.
  const float amount = hp->GetFinalRecoverValue(recoverType, recoverValue);
  if (const float gain = Gain(*hp, amount); gain > 0) {
    owner->OnEntityHeal(nullptr, gain);
  } else if (amount < 0 && hp->IsMin()) {
    owner->OnDeath(nullptr, {});
  }
}

void EntityStatsController::AddModifiers(const std::vector<EntityStatModifierInfo>& modifiers, float sign) {
  for (const EntityStatModifierInfo& modifier : modifiers) {
    if (EntityStatNetworked* stat = FindStat(modifier.type)) {
      // Removal adds the negative: a modifier of 20 goes in as +20 and comes off as -20. The
      // caller must therefore remove the same values that it applied.
      stat->ApplyModifier(modifier.applyType, sign * modifier.value);
    } else {
      LogInfo("Entity stat not found, ignoring. Type: {}", EnumName(modifier.type));
    }
  }
}

void EntityStatsController::BindPercentMultiplyModifierToStat(EntityStatusNetworked& status, EntityStatType statType,
                                                              float multiplier) {
  if (EntityStatNetworked* stat = FindStat(statType)) stat->BindPercentMultiplyStatus(status, multiplier);
}

void EntityStatsController::OnDamageTaken(GameEntity* attacker, const DamageProfileInfo& damageProfile) {
  // A hit without damage ends here, so neither side hears of it and it cannot kill.
  if (damageProfile.damageStats.damage <= 0) return;
  ConsumeHp(damageProfile.damageStats.damage);
  // Both are told after the loss, so listeners that read Hp see the reduced value.
  if (attacker) attacker->OnFinalDamageDealt(*owner, damageProfile);
  owner->OnFinalDamageReceived(attacker, damageProfile);

  const EntityStatNetworked* hp = FindStat(EntityStatType::Hp);
  // Hp is examined after the events above, so whatever their listeners did to it still counts. The
  // state authority alone goes on to declare the kill, crediting the attacker before the owner
  // dies.
  if (!HasStateAuthority() || !hp || !hp->IsMin()) return;
  if (attacker) attacker->OnKillEntity(*owner, damageProfile);
  owner->OnDeath(attacker, damageProfile);
}

void EntityStatsController::HealHp(GameEntity* healer, const HealStats& healStats) {
  EntityStatNetworked* hp = FindStat(EntityStatType::Hp);
  // A missing Hp stat counts as no gain, as does a full one, and neither reports a heal.
  const float gain = hp ? Gain(*hp, hp->GetFinalRecoverValue(healStats.healType, healStats.healAmount)) : 0;
  if (gain <= 0) return;
  owner->OnEntityHeal(healer, gain);
  // The tick travels with the amount so that two heals of equal size on different ticks are still
  // different values and can both be shown.
  lastHealedInfo = EntityHealedVisualInfo{RoundToInt(gain), Runner().Tick()};
}

void EntityStatsController::OnChanged_LastHealedInfo() {
  const EntityHealedVisualInfo heal = lastHealedInfo;
  // Drops a value that is no newer than the last one shown, so the same heal does not raise its
  // number twice.
  if (heal.healTick <= lastHealedVisualTick) return;
  lastHealedVisualTick = heal.healTick;
  healedVisualEvent.Raise(static_cast<float>(heal.healAmount));
}

REGISTER_TYPE(CharacterStatsController);

void CharacterStatsController::Initialize(const EntityStatDefinitionLookup& baseStatsLookup) {
  // The base must run first, since InitCharacterStats reads the definitions that it stores. Stats
  // defined there are initialized in both passes, with the same values.
  EntityStatsController::Initialize(baseStatsLookup);
  InitCharacterStats(*CharacterLibrary::instance()->characterDefaultStats);
}

void CharacterStatsController::InitCharacterStats(const EntityStatsSettings& settings) {
  for (const auto& [statType, stat] : statLookup) {
    const EntityStatDefinition* definition = statDefinitionLookup.Find(statType);
    // The hero's own definition wins over the default; with neither, the stat is left as it is.
    if (!definition) definition = settings.GetDefaultInfo(statType);
    if (definition) stat->Initialize(*definition);
  }
}

void EntityStatsDebugMode::Describe(Type<EntityStatsDebugMode>& type) {
  type.Extends<Component>().FIELD(statsController).FIELD(mods).FIELD(autoEnable).METHOD(EnableDebugMode);
}
REGISTER_TYPE(EntityStatsDebugMode);

void EntityStatsDebugMode::OnStart() {
  constexpr float kUntilInitialized = 2;
  // The modifiers last until the respawn reset, when ResetStat zeroes the additions. A second call
  // of EnableDebugMode before then adds them once more.
  if (autoEnable) StartTimer(this, kUntilInitialized, [this] { EnableDebugMode(); });
}

}  // namespace tovake
