/*
 * Turns an entity's events into what is seen above it: bar fills, popping numbers, refusal
 * messages and a gem count. The head controllers pass each number or message to a spawner and let
 * the spawned display animate itself, keeping no hold on it. Many parts are optional and are
 * checked for where they are used, so a template can leave them out. A hero's controller needs its
 * three-argument Initialize before it takes on side colours or reacts to refused abilities.
 */
#include "combat/entities/display/head_display.h"

#include "combat/entities/display/damage_visuals.h"
#include "combat/entities/game_entity.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/data/describe.h"
#include "platform/graphics/images/sprite.h"
#include "platform/graphics/renderers.h"
#include "platform/text/format.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

// Null for a missing spawner, a spawn that gives no object, or a prefab without the display
// component; callers then show nothing.
DamageNumberDisplay* SpawnDisplay(PrefabSpawner* spawner) {
  const GameObject* object = spawner ? spawner->Spawn() : nullptr;
  return object ? object->GetComponent<DamageNumberDisplay>() : nullptr;
}

}  // namespace

void EntityStatBarUI::Describe(Type<EntityStatBarUI>& type) {
  type.Extends<Component>().OPTIONAL(barFilled).OPTIONAL(statValueText).OPTIONAL(changedBarFilled);
  type.FIELD(changedBarTweenDelay).FIELD(changedBarTweenDuration).OPTIONAL(flashBar);
  type.METHOD(OnValueUpdated)
      .OnlyShows()
      .METHOD(OnRatioUpdated)
      .OnlyShows()
      .METHOD(SetBarFillColor)
      .METHOD(SetStatTextColor)
      .METHOD(FlashBar);
}
REGISTER_TYPE(EntityStatBarUI);

void EntityStatBarUI::OnValueUpdated(float value) {
  if (statValueText) statValueText->text = ToText(value, "F0");
}

// Without barFilled the trailing bar does not move either, since it takes its start from there.
void EntityStatBarUI::OnRatioUpdated(float ratio) {
  if (!barFilled) return;
  if (changedBarFilled) {
    // A new change stops the trail still under way, or two tweens would pull at the same fill.
    KillTweens(*changedBarFilled);
    // Has to read the old fill before it is overwritten below. Going from 0.8 to 0.5, the main bar
    // jumps to 0.5 while the trail starts at 0.8 and, with the defaults, waits 0.5 s and shrinks
    // for another 0.5 s. If 0.3 follows meanwhile, the trail jumps to 0.5 and starts its wait
    // again.
    changedBarFilled->fillAmount = barFilled->fillAmount;
    TweenField(*changedBarFilled, &Image::fillAmount, ratio, changedBarTweenDuration).SetDelay(changedBarTweenDelay);
  }
  barFilled->fillAmount = ratio;
}

void EntityStatBarUI::SetBarFillColor(Color color) {
  if (barFilled) barFilled->color = color;
}

void EntityStatBarUI::SetBarFillSprite(Sprite* sprite) {
  if (barFilled) barFilled->sprite = sprite;
}

void EntityStatBarUI::SetStatTextColor(Color color) {
  if (statValueText) statValueText->color = color;
}

void EntityStatBarUI::FlashBar() {
  if (flashBar) flashBar->GetGameObject().SetActive(true);
}

void EntityHeadUIController::Describe(Type<EntityHeadUIController>& type) {
  type.Extends<Component>().OPTIONAL(owner).OPTIONAL(nameText).OPTIONAL(hpBar).OPTIONAL(mpBar);
  type.OPTIONAL(damageNumberSpawner).OPTIONAL(criticalDamageNumberSpawner).OPTIONAL(healNumberSpawner);
  type.METHOD(OnDamageReceived).OnlyShows().METHOD(OnHealed).OnlyShows();
}
REGISTER_TYPE(EntityHeadUIController);

// Hits that arrive this way use the ordinary spawner; the critical one is reached only by calling
// ShowDamageNumber with isCritical set.
void EntityHeadUIController::OnDamageReceived(const EntityDamageVisualInfo& damageInfo) {
  ShowDamageNumber(damageInfo.damage, false);
}

void EntityHeadUIController::ShowDamageNumber(int damage, bool isCritical) {
  // Zero and negative damage are dropped here too.
  if (damage < 2) return;
  if (auto* display = SpawnDisplay(isCritical ? criticalDamageNumberSpawner : damageNumberSpawner))
    display->Show(damage);
}

// Has no lower limit, unlike damage. OnHealed cuts off the fraction beforehand, so 12.9 is shown
// as 12.
void EntityHeadUIController::ShowHealNumber(int heal) {
  if (auto* display = SpawnDisplay(healNumberSpawner)) display->Show(heal);
}

void CharacterHeadUIController::Describe(Type<CharacterHeadUIController>& type) {
  type.Extends<EntityHeadUIController>().FIELD(teammateHpSprite).FIELD(enemyHpSprite);
  type.FIELD(teammateNameColor).FIELD(enemyNameColor).FIELD(teammateHpTextColor).FIELD(enemyHpTextColor);
  type.OPTIONAL(characterMessageSpawner).FIELD(abilityActionExecutionResultMessageLookup);
  type.OPTIONAL(unableToUseAbilitySound).METHOD(OnAbilityActionExectionResult).METHOD(ShowCharacterMessage);
  type.OPTIONAL(teamMarker).OPTIONAL(teammateMarkerColor).OPTIONAL(enemyMarkerColor);
}
REGISTER_TYPE(CharacterHeadUIController);

void CharacterHeadUIController::Initialize(bool isLocalHero, bool isTeammate,
                                           const std::optional<std::string>& playerName) {
  // The overload without arguments is virtual, so a subclass's own setup runs before the colours
  // and name are applied.
  Initialize();
  isLocal = isLocalHero;
  // nameText and hpBar must be set for a hero, although the base describes them as optional.
  // "Unknown" stands in only for an absent name; an empty one stays empty.
  nameText->text = playerName.value_or("Unknown");
  nameText->color = isTeammate ? teammateNameColor : enemyNameColor;
  hpBar->SetBarFillSprite(isTeammate ? teammateHpSprite : enemyHpSprite);
  hpBar->SetStatTextColor(isTeammate ? teammateHpTextColor : enemyHpTextColor);
  if (teamMarker) {
    teamMarker->color = isTeammate ? teammateMarkerColor : enemyMarkerColor;
    teamMarker->GetGameObject().SetActive(!isLocalHero);
  }
}

void CharacterHeadUIController::OnAbilityActionExectionResult(AbilityActionExecutionResultType result) {
  using enum AbilityActionExecutionResultType;
  // isLocal is false until Initialize has run, so refusals before that are ignored, as are those
  // of other heroes.
  if (!isLocal) return;
  if (const std::string* message = abilityActionExecutionResultMessageLookup.Find(result))
    ShowCharacterMessage(*message);
  // Message, flash and sound are decided separately. Too little MP flashes the bar and plays the
  // sound, too little ultimate charge only plays the sound, and other results give at most their
  // message.
  if (result == NotEnoughMp && mpBar) mpBar->FlashBar();
  if ((result == NotEnoughMp || result == NotEnoughUltimateCharge) && unableToUseAbilitySound) {
    unableToUseAbilitySound->Play();
  }
}

void CharacterHeadUIController::ShowCharacterMessage(const std::string& msg) {
  if (auto* display = SpawnDisplay(characterMessageSpawner)) display->ShowMessage(msg);
}

void GemOnHeadDisplay::Describe(Type<GemOnHeadDisplay>& type) {
  type.Extends<Component>().FIELD(gemDisplay).FIELD(gemCountText).METHOD(OnGemCountUpdated);
}
REGISTER_TYPE(GemOnHeadDisplay);

// Even a count of zero switches this object on; only gemDisplay is hidden then.
void GemOnHeadDisplay::OnGemCountUpdated(int gemCount) {
  GetGameObject().SetActive(true);
  gemCountText->text = ToText(gemCount);
  gemDisplay->SetActive(gemCount > 0);
}

void ProjectMainObjController::Describe(Type<ProjectMainObjController>& type) {
  type.Extends<Component>().FIELD(main).OPTIONAL(hitFxSpawner);
}
REGISTER_TYPE(ProjectMainObjController);

// Only the body is switched off. This component's object stays active, because its OnDisable is
// what shows the body again for the next use. For that reason main must not be this object itself.
// The effect appears at the projectile's own position and rotation, not at the point of contact.
void ProjectMainObjController::OnTriggerEnter(Collider&) {
  main->SetActive(false);
  if (hitFxSpawner) hitFxSpawner->Spawn(GetTransform().Position(), GetTransform().Rotation());
}

}  // namespace tovake
