#pragma once

#include "combat/entities/ability_slots.h"
#include "platform/scene/game_object.h"

namespace tovake {

class AbilityAction;
class GameBroadcastUIController;
class InGameCharacterInfoUIController;
class PlayerAbilitiesInfoUIController;
class PlayerRespawnUIController;
class RoundEndedUIController;
class RoundPreStartUIController;
class SimpleBlackScreenController;
class TeamRoundScoresUIController;
struct GameBroadcastData;
struct GameRoundModeInfo;

// The one way from the match into its screens.
class GameUIManager : public Component {
 public:
  static void Describe(Type<GameUIManager>& type);

  void Network_ShowRoundInfo(const GameRoundModeInfo& info);
  void Network_ShowRoundEnded(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB);
  void UpdateStartRoundCountdown(uint8_t countdown);
  void ShowGameBroadcast(const GameBroadcastData& data);
  void BindAbilityActionUI(CharacterAbilityActionType type, AbilityAction& ability);
  void StartRespawnCountdown(float countdown);

  void OnClickQuitRoom();
  void OnClickToggleCharacterInfoUI();

  Ref<RoundPreStartUIController> roundStartUI;
  Ref<PlayerAbilitiesInfoUIController> playerAbilitiesInfoUI;
  Ref<TeamRoundScoresUIController> teamScoresUI;
  Ref<RoundEndedUIController> roundEndedUI;
  Ref<InGameCharacterInfoUIController> inGameCharacterInfoUI;
  Ref<GameBroadcastUIController> gameBroadcastUI;
  Ref<PlayerRespawnUIController> respawnUI;

 private:
  void ShowRoundInfo(const GameRoundModeInfo& info);
};

// Leaves the session, fades to black, and goes to the menu, or to the launcher if the session began there.
void LeaveMatch(SimpleBlackScreenController* blackScreen);

}  // namespace tovake
