// What floats over an entity: its name, bars, numbers and gems. All of it is wired to the entity's visual events. In a
// program that shows nothing, as a dedicated server, the bars and numbers do no work.
#pragma once

#include <optional>
#include <string>

#include "combat/entities/ability_slots.h"
#include "platform/data/dictionary.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

namespace tovake {

class AudioSource;
class GameEntity;
class Image;
class MeshRenderer;
class PrefabSpawner;
class Sprite;
class Text;
struct EntityDamageVisualInfo;

// A bar that jumps to each new value, with a second one that trails it. Any of its parts may be left out.
class EntityStatBarUI : public Component {
 public:
  static void Describe(Type<EntityStatBarUI>& type);

  void OnValueUpdated(float value);
  void OnRatioUpdated(float ratio);
  void SetBarFillColor(Color color);
  void SetBarFillSprite(Sprite* sprite);
  void SetStatTextColor(Color color);
  void FlashBar();

  Ref<Image> barFilled;
  Ref<Text> statValueText;
  Ref<Image> changedBarFilled;
  float changedBarTweenDelay = 0.5f;
  float changedBarTweenDuration = 0.5f;
  Ref<Image> flashBar;  // its object has to switch itself off
};

class EntityHeadUIController : public Component {
 public:
  static void Describe(Type<EntityHeadUIController>& type);
  virtual void Initialize() {}

  void OnDamageReceived(const EntityDamageVisualInfo& damageInfo);
  // A hit of a single point shows nothing.
  void ShowDamageNumber(int damage, bool isCritical);
  void OnHealed(float amount) { ShowHealNumber(static_cast<int>(amount)); }
  void ShowHealNumber(int heal);

  Ref<GameEntity> owner;
  Ref<Text> nameText;
  Ref<EntityStatBarUI> hpBar;
  Ref<EntityStatBarUI> mpBar;
  Ref<PrefabSpawner> damageNumberSpawner;
  Ref<PrefabSpawner> criticalDamageNumberSpawner;
  Ref<PrefabSpawner> healNumberSpawner;
};

// A hero's: in the colours of its side, and telling the local player why an ability was refused.
class CharacterHeadUIController : public EntityHeadUIController {
 public:
  static void Describe(Type<CharacterHeadUIController>& type);

  using EntityHeadUIController::Initialize;
  void Initialize(bool isLocalHero, bool isTeammate, const std::optional<std::string>& playerName);
  void OnAbilityActionExectionResult(AbilityActionExecutionResultType result);
  void ShowCharacterMessage(const std::string& msg);

  Ref<Sprite> teammateHpSprite;
  Ref<Sprite> enemyHpSprite;
  Color teammateNameColor;
  Color enemyNameColor;
  Color teammateHpTextColor;
  Color enemyHpTextColor;
  Ref<PrefabSpawner> characterMessageSpawner;
  Dictionary<AbilityActionExecutionResultType, std::string> abilityActionExecutionResultMessageLookup;
  Ref<AudioSource> unableToUseAbilitySound;
  // A ring on the ground in the colour of the hero's side, so that the same hero on both teams is told apart at a
  // glance. The local player's own hero has a marker of its own instead.
  Ref<MeshRenderer> teamMarker;
  Color teammateMarkerColor;
  Color enemyMarkerColor;

 private:
  bool isLocal = false;
};

// It switches its own object on, so it must not share one with the bars of a hero who is unseen.
class GemOnHeadDisplay : public Component {
 public:
  static void Describe(Type<GemOnHeadDisplay>& type);
  void OnGemCountUpdated(int gemCount);

  Ref<GameObject> gemDisplay;
  Ref<Text> gemCountText;
};

// Hides a projectile's body when it touches something, until the projectile is used again.
class ProjectMainObjController : public Component, public TriggerListener {
 public:
  static void Describe(Type<ProjectMainObjController>& type);

  Ref<GameObject> main;
  Ref<PrefabSpawner> hitFxSpawner;

 private:
  void OnTriggerEnter(Collider& other) override;
  void OnDisable() override { main->SetActive(true); }
};

}  // namespace tovake
