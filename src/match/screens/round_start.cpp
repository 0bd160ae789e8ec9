/*
 * Fills the screen shown before a round and moves it through its stages. ShowInfo writes the
 * mode's texts, fills both line-ups and opens the screen; on a player's peer it also starts the
 * timer that confirms for an idle player. UpdateCountdown then passes on the count it is given,
 * and ShowStage switches the objects to match. In the tutorial ShowInfo confirms at once and shows
 * nothing.
 */
#include "match/screens/round_start.h"

#include "backend/holders/data_holders.h"
#include "combat/entities/heroes/character_definition.h"
#include "match/match_rewards.h"
#include "match/modes/game_mode.h"
#include "match/round/round_events.h"
#include "match/screens/screen_support.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "platform/scene/timers.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

// Entry i appears 1.5 + 0.15 * i seconds after Display, so the third one comes at 1.8 s.
constexpr float kFirstEntryDelay = 1.5f;
constexpr float kEntryInterval = 0.15f;
constexpr int kLastModeSecond = 3;
constexpr int kLastLineUpSecond = 5;

NetworkPlayersData::Records LineUp(int teamId) {
  // This list is the function's own, so erasing from it removes nobody from the session; the
  // pointers still lead to the shared records.
  auto records = NetworkingManager::instance()->networkPlayersData->GetAllPlayersAndBotsData();
  std::erase_if(records, [&](const PlayerDataNetworked* record) { return record->TeamId != teamId; });
  return records;
}

}  // namespace

void GameStartTeamMemberEntry::Describe(Type<GameStartTeamMemberEntry>& type) {
  type.Extends<Component>().FIELD(main).FIELD(playerNameText).FIELD(characterImage);
}
REGISTER_TYPE(GameStartTeamMemberEntry);

void GameStartTeamMemberEntry::Display(const std::string& playerName, const CharacterDefinition* hero, float delay) {
  playerNameText->text = playerName;
  ShowHeroPicture(*characterImage, hero, &CharacterDefinition::GetMatchStartPortrait);
  // The texts are set at once but `main` waits. OnDisable hides it again, so the next showing
  // starts from hidden.
  StartTimer(this, delay, [this] { main->SetActive(true); });
}

void GameStartTeamDisplay::Describe(Type<GameStartTeamDisplay>& type) { type.Extends<Component>().FIELD(entries); }
REGISTER_TYPE(GameStartTeamDisplay);

void GameStartTeamDisplay::Display(const std::vector<PlayerDataNetworked*>& players) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // With five entries and three players, entries 3 and 4 are switched off; players beyond the
    // last entry are not shown.
    entries[i]->GetGameObject().SetActive(i < players.size());
    if (i >= players.size()) continue;
    entries[i]->Display(players[i]->PlayerName->ToString(), FindHero(players[i]->SelectedCharacterIndex),
                        kFirstEntryDelay + kEntryInterval * static_cast<float>(i));
  }
}

void RoundPreStartUIController::Describe(Type<RoundPreStartUIController>& type) {
  type.Extends<UIController>().FIELD(main).FIELD(gameModeInfoObj).FIELD(gameModeInfoFxObj);
  type.FIELD(tovakeText).FIELD(tovakeFxObj).FIELD(countdownTimeImages);
  type.FIELD(roundModeLabelNameText).FIELD(roundModeNameText).FIELD(roundModeDescText);
  type.FIELD(teamDisplay_Blue).FIELD(teamDisplay_Red).FIELD(profileDataSO).FIELD(autoContinueDelayTime);
  type.METHOD(OnClickContinue);
}
REGISTER_TYPE(RoundPreStartUIController);

void RoundPreStartUIController::ShowInfo(const GameRoundModeInfo& info) {
  if (*TutorialManager::InTutorial) return OnClickContinue();
  const GameModeDefinition& mode = *info.gameModeDefinition;
  roundModeNameText->text = roundModeLabelNameText->text = mode.displayName;
  roundModeDescText->text = mode.description;
  // Counts as a line-up second, yet INT_MAX - 5 matches no countdown image, so no number shows
  // before the first UpdateCountdown.
  ShowStage(INT_MAX);
  teamDisplay_Blue->Display(LineUp(1));
  teamDisplay_Red->Display(LineUp(2));
  Show();

  // The rest concerns a player's own peer: a dedicated server neither confirms nor takes a stake
  // here.
  if (!IsPlayerPeer()) return;
  NetworkingManager::instance()->finalGameMode = mode.gameMode;
  StartTimer(this, autoContinueDelayTime, [this] { OnClickContinue(); });
  if (NetworkingManager::IsBackendEnable()) MatchRewards::TakeStake(*profileDataSO);
}

void RoundPreStartUIController::OnClickContinue() {
  NetworkingManager::instance()->localSessionInfoHolder->OnUserInteractConfirmed();
}

void RoundPreStartUIController::UpdateCountdown(uint8_t countdown) {
  if (countdown == 0 || *TutorialManager::InTutorial) return Close();
  LogInfo("Round Prestart Countdown {}", countdown);
  ShowStage(countdown);
}

void RoundPreStartUIController::ShowStage(int countdown) {
  const bool lineUps = countdown >= kLastLineUpSecond;
  const bool banner = countdown < kLastModeSecond;
  main->SetActive(lineUps);
  // 5, 6 and 7 give images 0, 1 and 2. A count of 4 gives -1, which hides them all.
  ShowOnly(countdownTimeImages, countdown - kLastLineUpSecond);
  SetAllActive({gameModeInfoObj, gameModeInfoFxObj}, !lineUps && !banner);
  SetAllActive({tovakeText, tovakeFxObj}, banner);
}

}  // namespace tovake
