/*
 * Passes what happens in the match on to the screens that show it, so that callers need not know
 * the single controllers. Round info goes to both the start screen and the score bar; the other
 * calls each go to one screen. LeaveMatch stands apart from the manager and also serves the
 * round-end screens when the player is done.
 */
#include "match/screens/game_ui_manager.h"

#include "combat/abilities/hud/ability_slot_ui.h"
#include "combat/entities/display/character_info.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/modes/game_mode.h"
#include "match/round/round_events.h"
#include "match/screens/kill_feed.h"
#include "match/screens/round_end.h"
#include "match/screens/round_start.h"
#include "match/screens/score_bar.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "session/networking_manager.h"

namespace tovake {
namespace {

// The home scene is looked up when this runs, which is after LeaveMatch has left the session.
void ProceedToNextScene() { GameSceneManager::GoToScene(NetworkingManager::HomeScene()); }

}  // namespace

void LeaveMatch(SimpleBlackScreenController* blackScreen) {
  NetworkingManager::instance()->LeaveSession();
  // Without a black screen there is nothing to run the callback, so the scene change is called
  // directly.
  blackScreen ? blackScreen->Show(ProceedToNextScene) : ProceedToNextScene();
}

void GameUIManager::Describe(Type<GameUIManager>& type) {
  type.Extends<Component>().FIELD(roundStartUI).OPTIONAL(playerAbilitiesInfoUI).FIELD(teamScoresUI).FIELD(roundEndedUI);
  type.FIELD(inGameCharacterInfoUI).FIELD(gameBroadcastUI).FIELD(respawnUI);
  type.METHOD(OnClickQuitRoom).METHOD(OnClickToggleCharacterInfoUI);
}
REGISTER_TYPE(GameUIManager);

void GameUIManager::Network_ShowRoundInfo(const GameRoundModeInfo& info) {
  ShowRoundInfo(info);
  // The tutorial gets the start screen and has its limits set, but its score bar is neither
  // initialised nor shown.
  if (*TutorialManager::InTutorial) return;
  teamScoresUI->Init();
  teamScoresUI->Show();
}

void GameUIManager::ShowRoundInfo(const GameRoundModeInfo& info) {
  roundStartUI->ShowInfo(info);
  teamScoresUI->SetScoreLimit(info.gameModeDefinition->ScoreToWin());
  teamScoresUI->SetTimeLimit(info.gameModeDefinition->TimeLimit());
}

void GameUIManager::Network_ShowRoundEnded(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB) {
  LogInfo("ShowRoundEnded");
  roundEndedUI->ShowInfo(winnerTeamId, mvpPlayerIndexA, mvpPlayerIndexB);
}

void GameUIManager::UpdateStartRoundCountdown(uint8_t countdown) { roundStartUI->UpdateCountdown(countdown); }

void GameUIManager::ShowGameBroadcast(const GameBroadcastData& data) { gameBroadcastUI->AddBroadcast(data); }

void GameUIManager::BindAbilityActionUI(CharacterAbilityActionType type, AbilityAction& ability) {
  // This panel is optional in the description; a scene without it simply binds nothing.
  if (playerAbilitiesInfoUI) playerAbilitiesInfoUI->BindAbilityActionUI(type, ability);
}

void GameUIManager::StartRespawnCountdown(float countdown) { respawnUI->StartCountdown(countdown); }

void GameUIManager::OnClickQuitRoom() { LeaveMatch(SimpleBlackScreenController::instance()); }

// The panel's own state decides, since it ignores a show while it is still closing.
void GameUIManager::OnClickToggleCharacterInfoUI() {
  inGameCharacterInfoUI->SetDisplay(inGameCharacterInfoUI->viewState == ViewState::Closed);
}

}  // namespace tovake
