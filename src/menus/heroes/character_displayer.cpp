/*
 * Shows one hero at a time, as a spawned model or as a flat portrait, with optional turns on
 * appearing and leaving. Models are loaded on first need and kept in modelLookup by hero index, so
 * a return to a hero just reactivates its model. Because loading is asynchronous, an arriving
 * model is checked against the current state before it is shown. currentIndex and displayModel
 * decide which object is on display, so the old one must be hidden before either changes. A
 * separate component drives a fade value on a sprite's material.
 */
#include "menus/heroes/character_displayer.h"

#include "combat/entities/heroes/character_definition.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/data/describe.h"
#include "platform/graphics/renderers.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

void SetActiveIfAny(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

CharacterDefinition& HeroAt(int index) {
  // The index doubles as the character id, which is why OnModelLoaded's caller can cast the id
  // back to a lookup key.
  return *Ref(
      CharacterLibrary::instance()->GetCharacterDefinition(static_cast<GameCharacterId>(ValidHeroIndex(index))));
}

void CharacterDisplayer::Describe(Type<CharacterDisplayer>& type) {
  type.Extends<Component>().OPTIONAL(displayerHolder).OPTIONAL(characterBaseHolder).FIELD(portraits);
  type.FIELD(displayModel).FIELD(modelSpawner).FIELD(rotateOnShow).FIELD(rotateOnHide).FIELD(rotateOnShowStartAngle);
  type.FIELD(rotateOnHideEndAngle).FIELD(rotateShowDuration).FIELD(rotateHideDuration).OPTIONAL(teamOwnerIndicator);
  type.OPTIONAL(teamReadyIndicator)
      .OPTIONAL(playerNamePlate)
      .OPTIONAL(playerNameText)
      .METHOD(Display)
      .METHOD(Hide)
      .METHOD(SwitchDisplayType)
      .METHOD(DisplaySelectedAnimation);
}
REGISTER_TYPE(CharacterDisplayer);

void CharacterDisplayer::Display(int index) {
  // A timer left from Hide would otherwise switch off the hero that is about to be shown.
  pendingHide.Cancel();
  // The turn plays when coming from hidden, not when changing from one hero to another. It is
  // needed for rotateOnHide alone too, because Hide leaves the holder at its end angle; the holder
  // is then set straight to zero.
  if (!std::exchange(isShowing, true) && (rotateOnShow || rotateOnHide)) {
    KillTweens(Holder());
    Holder().SetLocalRotation(Euler(rotateOnShow ? rotateOnShowStartAngle : Vec3(0)));
    TweenLocalRotate(Holder(), {}, rotateShowDuration);
  }
  // Works on the old currentIndex, so it has to precede the assignment below.
  CancelCurrentDisplay();
  // A negative index stands for the hero that the local player has selected.
  currentIndex =
      ValidHeroIndex(index < 0 ? NetworkingManager::instance()->playerLocalData->selectedCharacterIndex : index);
  if (displayModel) return ShowModel();
  SetActiveIfAny(CurrentPortrait(), true);
  SetActiveIfAny(characterBaseHolder, false);
}

void CharacterDisplayer::ShowModel() {
  if (GameObject* model = CurrentModel()) {
    FaceViewer();
    // Reached directly for a loaded model, and a second time through OnModelLoaded for one that
    // has just arrived.
    model->SetActive(true);
  } else if (modelLookup.try_emplace(currentIndex).second) {
    // The null entry that try_emplace has just made marks the load as begun. Another call during
    // the load finds that entry and does not ask again.
    HeroAt(currentIndex).GetDefaultSkinDisplayPrefabAsync(this, [this](GameCharacterId id, GameObject* prefab) {
      OnModelLoaded(static_cast<int>(id), prefab);
    });
  }
}

void CharacterDisplayer::OnModelLoaded(int index, GameObject* prefab) {
  // The spawner is shared by the heroes, so its prefab is set right before each spawn.
  modelSpawner->prefab = prefab;
  GameObject* model = modelSpawner->Spawn();
  if (!model) return;
  // Stored before ShowModel runs, which finds the model through this entry.
  modelLookup[index] = model;
  model->SetActive(false);
  // If hero 2 was asked for and the player has moved on to hero 5, model 2 stays inactive in the
  // lookup until it is wanted.
  if (isShowing && displayModel && index == currentIndex) ShowModel();
}

void CharacterDisplayer::Hide() {
  pendingHide.Cancel();
  if (rotateOnHide) {
    KillTweens(Holder());
    TweenLocalRotate(Holder(), rotateOnHideEndAngle, rotateHideDuration);
    // The model or portrait stays visible for the length of the turn, while the base and the
    // indicators below vanish at once.
    pendingHide = StartTimer(this, rotateHideDuration, [this] { CancelCurrentDisplay(); });
  } else {
    CancelCurrentDisplay();
  }
  // Lets the next Display play its turn, and keeps a model that is still loading from appearing.
  isShowing = false;
  for (GameObject* object : {characterBaseHolder, teamOwnerIndicator, teamReadyIndicator})
    SetActiveIfAny(object, false);
}

void CharacterDisplayer::CancelCurrentDisplay() {
  SetActiveIfAny(displayModel ? CurrentModel() : CurrentPortrait(), false);
}

void CharacterDisplayer::SwitchDisplayType() {
  // Has to come before the flip, since displayModel selects whether the model or the portrait gets
  // hidden.
  CancelCurrentDisplay();
  displayModel = !displayModel;
  Display(kOwnHero);
}

void CharacterDisplayer::DisplaySelectedAnimation() {
  const GameObject* model = displayModel ? CurrentModel() : nullptr;
  // Portraits have no animation, and a model that is still loading is null here.
  if (!model) return;
  FaceViewer();
  if (Animator* animator = model->GetComponentInChildren<Animator>()) animator->SetTrigger("OnSelect");
}

void CharacterDisplayer::SetReadyIndicator(bool set) { SetActiveIfAny(teamReadyIndicator, set); }
void CharacterDisplayer::SetOwnerIndicator(bool set) { SetActiveIfAny(teamOwnerIndicator, set); }

void CharacterDisplayer::SetPlayerName(const std::string& name) {
  if (playerNameText) playerNameText->text = name;
  SetActiveIfAny(playerNamePlate, !name.empty());
}

void CharacterDisplayer::FaceViewer() { modelSpawner->GetTransform().SetLocalRotation(Euler(modelHolderDefaultEuler)); }

GameObject* CharacterDisplayer::CurrentModel() const {
  // Null means either never requested or still loading; ShowModel tells the two apart.
  const auto found = modelLookup.find(currentIndex);
  return found == modelLookup.end() ? nullptr : found->second.Get();
}

GameObject* CharacterDisplayer::CurrentPortrait() const {
  // The cast turns a negative index into a huge number, so this single comparison rejects both
  // ends of the range.
  return static_cast<size_t>(currentIndex) < portraits.size() ? portraits[currentIndex].Get() : nullptr;
}

void CharacterScifiFade::Describe(Type<CharacterScifiFade>& type) { type.Extends<Component>().FIELD(fadeDuration); }
REGISTER_TYPE(CharacterScifiFade);

void CharacterScifiFade::OnEnable() {
  SetFade(1);
  // Runs past zero to -0.1, so the last value set lies slightly below it.
  TweenValue(this, 1.0f, -0.1f, fadeDuration, [this](float amount) { SetFade(amount); });
}

void CharacterScifiFade::OnDisable() {
  KillTweens(this);
  // Leaves the material at the starting value, so the next enabling does not begin with the end
  // state of this one.
  SetFade(1);
}

void CharacterScifiFade::SetFade(float amount) {
  Ref(GetComponent<SpriteRenderer>())->GetMaterial().SetFloat("_FadeAmount", amount);
}

}  // namespace tovake
