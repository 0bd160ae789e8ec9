// The in-match panels about one hero: its live stats and statuses, and its abilities.
#pragma once

#include <string>
#include <vector>

#include "combat/entities/combat_types.h"
#include "framework/ui/ui_controller.h"

namespace tovake {

class AbilityDefinition;
class CharacterDefinition;
class EntityStatNetworked;
class EntityStatusNetworked;
class EntityStatusNetworked_Charge;
class GameCharacter;
class Text;

// A line that follows one stat.
class CharacterStatDisplayEntry : public Component {
 public:
  NAMED_MEMBER_ENUM(StatDisplayType, Default, Percent);

  static void Describe(Type<CharacterStatDisplayEntry>& type);

  void BindStatOnCharacterBySearching(const GameCharacter& character);
  void BindStat(EntityStatNetworked& stat);
  void CancelBinding();

  EntityStatType statType = EntityStatType::Undefined;
  std::string displayName;
  Ref<Text> contentText;
  StatDisplayType displayType = StatDisplayType::Default;

 private:
  void OnValueUpdated(float finalValue);

  Ref<EntityStatNetworked> bindedStat;
};

// A line that shows only while one status is on.
class CharacterStatusDisplayEntry : public Component {
 public:
  NAMED_MEMBER_ENUM(StatusDisplayType, Default, Charge);

  static void Describe(Type<CharacterStatusDisplayEntry>& type);

  void BindStatusOnCharacterBySearching(const GameCharacter& character);
  void BindStatus(EntityStatusNetworked& status);
  void CancelBinding();

  EntityStatusType statusType = EntityStatusType::Undefined;
  std::string displayName;
  std::string searchTransformName;  // of the status's object, below the hero's "StatusController"
  Ref<Text> contentText;
  StatusDisplayType displayType = StatusDisplayType::Default;

 private:
  EntityStatusNetworked_Charge* ChargeStatus() const;
  void OnStatusActivated();
  void OnStatusDeactivated();
  void OnStatusChargedUpdated(int charge);

  Ref<EntityStatusNetworked> bindedStatus;
};

class InGameCharacterAbilityDetailItem : public Component {
 public:
  static void Describe(Type<InGameCharacterAbilityDetailItem>& type);
  // None hides the item.
  void Display(const AbilityDefinition* abilityDefinition);

  Ref<Text> abilityNameText;
  Ref<Text> abilityDescText;
};

class InGameCharacterAbilitiesInfoUIController : public UIController {
 public:
  static void Describe(Type<InGameCharacterAbilitiesInfoUIController>& type);
  // None closes the panel.
  void Display(const CharacterDefinition* characterDefinition);

  Ref<Text> characterNameText;
  std::vector<Ref<InGameCharacterAbilityDetailItem>> abilityItems;  // by slot
};

// A hero stays bound until another is, also while the panel is closed.
class InGameCharacterInfoUIController : public UIController {
 public:
  static void Describe(Type<InGameCharacterInfoUIController>& type);

  void BindCharacter(GameCharacter* character);
  void CancelBinding();
  void OnClickShowCharacterAbilityInfos();

  bool autoBindToLocalPlayer = false;
  Ref<Text> characterNameText;
  std::vector<Ref<CharacterStatDisplayEntry>> characterStatDisplayEntries;
  std::vector<Ref<CharacterStatusDisplayEntry>> characterStatusDisplayEntries;
  Ref<InGameCharacterAbilitiesInfoUIController> abilitiesInfoUI;

 private:
  void OnPreShow() override;

  Ref<GameCharacter> bindedCharacter;
};

}  // namespace tovake
