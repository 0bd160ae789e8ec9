// The screens after a round: the verdict over the arena, then the team on its stage, then the rewards.
#pragma once

#include <map>
#include <vector>

#include "combat/entities/heroes/character_id.h"
#include "framework/ui/ui_controller.h"
#include "match/round/round_types.h"
#include "platform/math/color.h"

namespace tovake {

class Image;
class Light;
class PlayerCurrencyDataSO;
class PlayerDataNetworked;
class PlayerProfileDataSO;
class PrefabSpawner;
class Text;

// One player's result line. It stays hidden for a player without statistics.
class PlayerRoundSummaryUIController : public UIController {
 public:
  static void Describe(Type<PlayerRoundSummaryUIController>& type);
  void Display(const PlayerDataNetworked& data, bool isMvp, RoundResultType roundResultType);

  Ref<Image> portrait;
  Ref<Text> playerNameText;
  Ref<Text> killsCountText;
  Ref<Text> deathCountText;
  Ref<Text> totalDamageDealtText;
  Ref<GameObject> winMvpImage;
  Ref<GameObject> loseMvpImage;
};

// The local team's heroes with their result lines, and after that the local hero with its rewards.
class OverlayRoundEndUIController : public UIController {
 public:
  static void Describe(Type<OverlayRoundEndUIController>& type);

  // Called as the round ends, while the session still knows its players.
  void DisplayPlayerResultEntries(int localTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB,
                                  RoundResultType roundResultType);
  void Display(RoundResultType result, GameCharacterId localPlayerCharacterId);
  void OnClickContinue();

  std::vector<Ref<GameObject>> activateObjectListOnShow;
  std::vector<Ref<GameObject>> deactivateObjectListOnShow;
  Ref<UIController> teamViewUI;
  Ref<UIController> rankInfoUI;
  Ref<Light> mainLight;
  Vec3 mainLightEuler;
  float mainLightIntensity = 1;
  Ref<GameObject> teamCharacterDisplayGroup;
  std::vector<Ref<Transform>> characterModelHolders;
  Ref<Transform> playerCharacterModelHolder;
  Ref<PrefabSpawner> playerResultEntrySpawner;
  Ref<Text> resultTypeText;
  Ref<Image> resultRibbon;                     // behind the result, tinted by it
  std::vector<Color> ribbonColorByResultType;  // by RoundResultType, so that a win never wears a loss's colour
  Ref<Text> addRankText;
  Ref<Text> addCoinsText;

 private:
  void OnModelLoaded(GameCharacterId id, GameObject* modelPrefab);
  void PlaceModel(GameCharacterId id, Transform& holder);

  std::map<GameCharacterId, Ref<GameObject>> modelPrefabLookup;  // absent while it loads
  std::vector<GameCharacterId> teamCharacterIds;
  GameCharacterId playerCharacterId{};
  RoundResultType resultType = RoundResultType::Draw;
  bool rankInfoShown = false;
};

// Names the result, and settles a ranked match's rewards.
class RoundEndedUIController : public UIController {
 public:
  static void Describe(Type<RoundEndedUIController>& type);

  void ShowInfo(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB);
  void OnClickContinueToResult() { overlayEndUI->Display(resultType, localPlayerSelectedCharacter); }
  // The short way out: the first press shows the coins, the second leaves.
  void OnClickContinue();

  Ref<OverlayRoundEndUIController> overlayEndUI;
  std::vector<Ref<GameObject>> resultTitleByResultTypes;
  std::vector<Ref<GameObject>> resultOnMatchEndByResultTypes;
  Ref<UIController> matchResultUI;
  Ref<UIController> rankInfoUI;
  Ref<GameObject> continueButtonObj;
  Ref<GameObject> controlPanelObj;
  std::vector<Ref<GameObject>> winObjectList;  // these three only where rewards are paid
  std::vector<Ref<GameObject>> loseObjectList;
  std::vector<Ref<GameObject>> drawObjectList;
  Ref<Text> addCoinLabelText;
  Ref<Text> addCoinValueText;
  Ref<Text> totalAddCoinText;
  Ref<PlayerProfileDataSO> profileDataSO;
  Ref<PlayerCurrencyDataSO> currencyDataSO;
  float canClickContinueDelay = 5;

 private:
  void SettleRewards();

  bool rankInfoShown = false;
  RoundResultType resultType = RoundResultType::Draw;
  GameCharacterId localPlayerSelectedCharacter{};
};

}  // namespace tovake
