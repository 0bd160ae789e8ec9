#pragma once

#include "combat/entities/entity_definition.h"
#include "combat/entities/stats/entity_stat.h"

namespace tovake {

class GameEntity;

struct EntityHealedVisualInfo {
  auto Fields() { return std::tie(healAmount, healTick); }

  int healAmount = 0;
  int healTick = 0;
};

// All of an entity's stats. It turns damage into lost hit points and death. Where the entity lacks a stat, whatever
// concerns that stat does nothing.
class EntityStatsController : public NetworkBehaviour {
 public:
  static void Describe(Type<EntityStatsController>& type);

  virtual void Initialize(const EntityStatDefinitionLookup& baseStatsLookup);
  void ResetStats();
  EntityStatNetworked* FindStat(EntityStatType statType) const;

  void AddHp(float amount) { AddValue(EntityStatType::Hp, amount); }
  void AddMp(float amount) { AddValue(EntityStatType::Mp, amount); }
  void AddUltimateCharge(float amount) { AddValue(EntityStatType::UltimateCharge, amount); }
  void ConsumeHp(float amount) { AddHp(-amount); }
  void ConsumeMp(float amount) { AddMp(-amount); }
  void ConsumeAllUltimateCharge();
  void SetHp(int amount);
  void RecoverValue(EntityStatType statType, EntityStatRecoverType recoverType, float recoverValue);
  // A heal that nobody gave and that shows no number. A negative one can kill.
  void RecoverHpValue(EntityStatRecoverType recoverType, float recoverValue);

  void ApplyStatModifiers(const std::vector<EntityStatModifierInfo>& modifiers) { AddModifiers(modifiers, 1); }
  void RemoveStatModifiers(const std::vector<EntityStatModifierInfo>& modifiers) { AddModifiers(modifiers, -1); }
  void BindPercentMultiplyModifierToStat(EntityStatusNetworked& status, EntityStatType statType, float multiplier);

  void OnDamageTaken(GameEntity* attacker, const DamageProfileInfo& damageProfile);
  void HealHp(GameEntity* healer, const HealStats& healStats);

  Ref<GameEntity> owner;
  EventList<float> healedVisualEvent;
  Dictionary<EntityStatType, Ref<EntityStatNetworked>> statLookup;

 protected:
  EntityStatDefinitionLookup statDefinitionLookup;

 private:
  void InitStats();
  void AddValue(EntityStatType statType, float amount);
  void AddModifiers(const std::vector<EntityStatModifierInfo>& modifiers, float sign);
  void OnChanged_LastHealedInfo();

  Networked<EntityHealedVisualInfo> lastHealedInfo;
  int lastHealedVisualTick = 0;
};

// A hero's stats: those that its definition leaves out come from the library's defaults.
class CharacterStatsController : public EntityStatsController {
 public:
  void Initialize(const EntityStatDefinitionLookup& baseStatsLookup) override;
  void InitCharacterStats(const EntityStatsSettings& settings);
};

// Applies modifiers for good, for trying out numbers.
class EntityStatsDebugMode : public Component {
 public:
  static void Describe(Type<EntityStatsDebugMode>& type);

  void EnableDebugMode() { statsController->ApplyStatModifiers(mods); }

  Ref<CharacterStatsController> statsController;
  std::vector<EntityStatModifierInfo> mods;
  bool autoEnable = false;

 private:
  void OnStart() override;
};

}  // namespace tovake
