#pragma once

#include <map>
#include <vector>

#include "combat/entities/heroes/character_id.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"

namespace tovake {

class CharacterDefinition;
class PrefabSpawner;
class Text;

CharacterDefinition& HeroAt(int index);

// Stands one hero in the menu, as a model or as a portrait. Each model is loaded once and then kept.
class CharacterDisplayer : public Component {
 public:
  static constexpr int kOwnHero = -1;

  static void Describe(Type<CharacterDisplayer>& type);

  // Any index below 0 is the hero that the local player has selected.
  void Display(int index);
  void Hide();
  void SwitchDisplayType();
  void DisplaySelectedAnimation();
  void SetReadyIndicator(bool set);
  void SetOwnerIndicator(bool set);
  // Over a teammate: their name, or nothing while it is not known.
  void SetPlayerName(const std::string& name);
  Transform& Holder() const { return displayerHolder ? *displayerHolder : GetTransform(); }

  Ref<Transform> displayerHolder;  // what turns as the hero comes and goes
  Ref<GameObject> characterBaseHolder;
  std::vector<Ref<GameObject>> portraits;  // by hero index
  bool displayModel = true;
  Ref<PrefabSpawner> modelSpawner;
  bool rotateOnShow = false;
  bool rotateOnHide = false;
  Vec3 rotateOnShowStartAngle;
  Vec3 rotateOnHideEndAngle;
  float rotateShowDuration = 0;
  float rotateHideDuration = 0;
  Ref<GameObject> teamOwnerIndicator;
  Ref<GameObject> teamReadyIndicator;
  Ref<GameObject> playerNamePlate;  // shown only with a name
  Ref<Text> playerNameText;

 private:
  void ShowModel();
  void OnModelLoaded(int index, GameObject* prefab);
  void CancelCurrentDisplay();
  void FaceViewer();
  GameObject* CurrentModel() const;
  GameObject* CurrentPortrait() const;

  Vec3 modelHolderDefaultEuler{0, 180, 0};
  int currentIndex = -1;
  bool isShowing = false;
  std::map<int, Ref<GameObject>> modelLookup;  // an empty entry is still loading
  TimerHandle pendingHide;
};

// Dissolves its object's sprite into view whenever it is enabled.
class CharacterScifiFade : public Component {
 public:
  static void Describe(Type<CharacterScifiFade>& type);

  float fadeDuration = 0.5f;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void SetFade(float amount);
};

}  // namespace tovake
