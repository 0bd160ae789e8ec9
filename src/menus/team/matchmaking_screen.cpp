/*
 * Shows a match search from its start until the session is joined, led by the events of the
 * matchmaking manager. The screen opens with a tip and a running clock. Once the team sizes are
 * confirmed, the clock gives way to two lists whose seats fill one after another, and later to the
 * join attempts and a second clock. Closing is the common way out for failures and cancels, and it
 * clears the seats and labels for the next search. The mode selector at the end stands apart: it
 * writes the player's vote into the local player data, where the choice of a tip reads it.
 */
#include "menus/team/matchmaking_screen.h"

#include <algorithm>

#include "backend/play/matchmaking_manager.h"
#include "framework/core/audio/audio_components.h"
#include "framework/core/helpers/collections.h"
#include "framework/ui/widgets/text_components.h"
#include "match/modes/game_mode.h"
#include "menus/shell/main_menu_ui_manager.h"
#include "platform/data/describe.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {

void MatchmakingPlayerEntry::Describe(Type<MatchmakingPlayerEntry>& type) {
  type.Extends<Component>().FIELD(entryFilledImage);
}
REGISTER_TYPE(MatchmakingPlayerEntry);

void MatchmakingPlayerEntry::ShowFill(bool set, float delay) {
  // A fill still waiting from an earlier call must not land after this one, or a seat just cleared
  // would light up again.
  pendingFill.Cancel();
  if (delay <= 0) return entryFilledImage->SetActive(set);
  pendingFill = StartTimer(this, delay, [this, set] { entryFilledImage->SetActive(set); });
}

namespace MainMenu {
namespace {

using Matchmaking = BackendModule::BackendMatchmakingManager;

constexpr int kSeatsPerTeam = 3;
constexpr float kFillInterval = 0.1f;

void FillSeats(const MatchmakingUIController::Entries& seats, int count) {
  // Stops at the shorter of the two, so a count above the number of seats in the scene does no
  // harm.
  for (int seat = 0; seat < std::min(count, static_cast<int>(seats.size())); ++seat) {
    // The delay grows with the seat: the first fills at once, the second after 0.1 seconds and the
    // third after 0.2.
    seats[seat]->ShowFill(true, static_cast<float>(seat) * kFillInterval);
  }
}

void ShowLine(Text& label, std::string text) {
  label.text = std::move(text);
  label.GetGameObject().SetActive(true);
}

// Rewrites the label only when a new second begins. The clock stands a space after the caption's closing dots, which
// it would otherwise run into.
void RunClock(float& seconds, Text& label, const char* caption) {
  // The old time is kept in before while seconds already holds the new one.
  const float before = std::exchange(seconds, seconds + App().clock.deltaTime);
  // From 3.98 to 3.99 nothing is written; from 3.99 to 4.01 the label becomes 00:04. A clock that
  // starts from zero writes on its first step, or the caption would stand without a time for a
  // whole second.
  if (before > 0 && std::floor(before) == std::floor(seconds)) return;
  label.text = fmt::format("{} {}", caption, MatchmakingUIController::GetTimeString(seconds));
}

}  // namespace

void PlayTip::Describe(Type<PlayTip>& type) { type.FIELD(text).OPTIONAL(mouseText).OPTIONAL(gameMode); }

void MatchmakingUIController::Describe(Type<MatchmakingUIController>& type) {
  type.Extends<UIController>().FIELD(loadingCircle).FIELD(playTipsText).FIELD(tipsPool);
  type.FIELD(teammateEntries).FIELD(enemyEntries).FIELD(centerIcon).FIELD(leftListUI).FIELD(rightListUI);
  type.FIELD(leaveButton).FIELD(leaveButtonText).FIELD(matchingElapsedTimeText).FIELD(tryJoiningSessionRetryCountText);
  type.FIELD(waitingOtherPlayersCountdownText).FIELD(searchingMatchSound).FIELD(searchedMatchSound);
  type.METHOD(OnClickLeaveMatchmaking);
}
REGISTER_TYPE(MatchmakingUIController);

std::string MatchmakingUIController::GetTimeString(float seconds) {
  const int whole = static_cast<int>(seconds);
  // Fractions are cut off and hours are dropped: 75.9 seconds give 01:15, and 3661 seconds give
  // 01:01.
  return fmt::format("{:02}:{:02}", whole / 60 % 60, whole % 60);
}

void MatchmakingUIController::Initialize() {
  using Self = MatchmakingUIController;
  UIController::Initialize();
  // The seats wait until the list's view is ready. The handler reads the count at that moment, not
  // when it subscribes.
  leftListUI->ViewReadyEvent.Subscribe(this, [this] { FillSeats(teammateEntries, teammateCount); });
  rightListUI->ViewReadyEvent.Subscribe(this, [this] { FillSeats(enemyEntries, enemyCount); });
  Matchmaking::OnTeamMemberCountConfirmedEvent->Subscribe(this, &Self::OnTeamMemberCountConfirmed);
  Matchmaking::OnCancelMatchmakingSuccessEvent->Subscribe(this, [this] { Close(); });
  // The search goes on after a failed cancel, so the player gets the button back to try again.
  Matchmaking::OnCancelMatchmakingFailedEvent->Subscribe(this, [this] { EnableLeaveButton(true); });
  Matchmaking::OnMatchmakingFailedEvent->Subscribe(this, [this] { Close(); });
  Matchmaking::OnGetMatchmakingTicketEvent->Subscribe(this, &Self::OnGetMatchmakingTicketSuccess);
  Matchmaking::OnServerSessionNetworkSpawnerShutdownEvent->Subscribe(this, &Self::OnSessionNetworkSpawnerShutdown);
  Matchmaking::OnJoinNetworkSessionFailedEvent->Subscribe(this, &Self::OnJoinNetworkSessionFailed);
  Matchmaking::OnJoinNetworkSessionSuccessEvent->Subscribe(this, &Self::OnJoinedNetworkSession);
  Matchmaking::OnJoinNetworkSessionRetryCountUpdatedEvent->Subscribe(this,
                                                                     &Self::OnJoinNetworkSessionCountUpdatedEvent);
  // A member's search runs with the screen closed, and must leave nothing on it for the next one.
  Matchmaking::OnSearchLostEvent->Subscribe(this, [this] {
    if (viewState == ViewState::Closed) ClearMatch();
  });
}

void MatchmakingUIController::OnPreShow() {
  std::vector<const PlayTip*> fitting;
  const GameModeType vote = NetworkingManager::instance()->playerLocalData->selectedGameMode;
  for (const PlayTip& tip : tipsPool) {
    // A tip whose mode is None suits any vote.
    if (tip.gameMode == GameModeType::None || tip.gameMode == vote) fitting.push_back(&tip);
  }
  const PlayTip* tip = IListExtension::RandomOne(fitting);
  // With no fitting tip the text is emptied, so that none is left over from the last opening.
  playTipsText->text = tip ? InputWordingText::Pick(tip->text, tip->mouseText) : "";
  loadingCircle->SetActive(true);
  isFindingMatch = true;
  ShowLine(*matchingElapsedTimeText, "Finding tovaker...");
  searchingMatchSound->Play();
  // The screen opens a moment after the search began, which may have failed already.
  if (!Matchmaking::instance()->IsSearching()) DelayClose(0);
}

void MatchmakingUIController::ClearMatch() {
  // Also puts the caption back to LEAVE, which may still read "Matched" or "LEAVING...".
  EnableLeaveButton(true);
  centerIcon->SetActive(false);
  leftListUI->Close();
  rightListUI->Close();
  for (const Entries* seats : {&teammateEntries, &enemyEntries}) {
    for (const auto& seat : *seats) seat->ShowFill(false);
  }
  tryJoiningSessionRetryCountText->GetGameObject().SetActive(false);
  waitingOtherPlayersCountdownText->GetGameObject().SetActive(false);
}

void MatchmakingUIController::OnPostClosed() {
  ClearMatch();
  isFindingMatch = false;
  searchingMatchSound->Stop();
  searchedMatchSound->Play();
  MainMenuUIManager::instance()->ShowMenu(false);
  // RunClock writes at once only from zero, so both clocks must be back there before they run
  // again.
  matchingElapsedTime = waitingAllPlayerToJoinSessionElapsedTime = 0;
}

void MatchmakingUIController::OnUpdate() {
  if (isFindingMatch) RunClock(matchingElapsedTime, *matchingElapsedTimeText, "Finding tovaker...");
  if (isWaitingAllPlayerToJoinSession) {
    RunClock(waitingAllPlayerToJoinSessionElapsedTime, *waitingOtherPlayersCountdownText,
             "Waiting for other players...");
  }
}

// Bots take the seats that no player has.
void MatchmakingUIController::OnTeamMemberCountConfirmed() {
  // Set before the lists are shown, because their ready handlers read these counts to fill the
  // seats.
  teammateCount = enemyCount = kSeatsPerTeam;
  centerIcon->SetActive(true);
  leftListUI->Show();
  rightListUI->Show();
  // Stops the first clock, so that OnUpdate no longer writes to the label hidden below.
  isFindingMatch = false;
  matchingElapsedTimeText->GetGameObject().SetActive(false);
}

void MatchmakingUIController::OnGetMatchmakingTicketSuccess(const std::string& status) {
  // From these two statuses on, leaving is closed, and the caption tells why. Other statuses do
  // not touch the button.
  if (status == wire::TicketStatus::kMatched || status == wire::TicketStatus::kWaitingForServer) {
    EnableLeaveButton(false, "Matched");
  }
}

void MatchmakingUIController::OnJoinNetworkSessionCountUpdatedEvent(int used, int limit) {
  // The first attempt shows no count. After two of five retries the line reads "Joining
  // Room...2/5".
  ShowLine(*tryJoiningSessionRetryCountText,
           used == 0 ? "Joining Room..." : fmt::format("Joining Room...{}/{}", used, limit));
}

void MatchmakingUIController::OnJoinedNetworkSession() {
  tryJoiningSessionRetryCountText->GetGameObject().SetActive(false);
  waitingOtherPlayersCountdownText->GetGameObject().SetActive(true);
  // The label shown above gets its text from the next OnUpdate, since a clock at zero writes on
  // its first step.
  waitingAllPlayerToJoinSessionElapsedTime = 0;
  isWaitingAllPlayerToJoinSession = true;
}

void MatchmakingUIController::OnSessionNetworkSpawnerShutdown() {
  LogInfo("OnSessionNetworkSpawnerShutdown");
  Close();
}

void MatchmakingUIController::OnJoinNetworkSessionFailed() {
  LogInfo("OnJoinNetworkSessionFailed");
  Close();
}

void MatchmakingUIController::OnClickLeaveMatchmaking() {
  Matchmaking& matchmaking = *Matchmaking::instance();
  // Without a ticket there is no cancel to wait for: the pending request is dropped and the screen
  // closes right away. With one, the button is locked, and the answer's event either closes the
  // screen or unlocks the button.
  if (!matchmaking.HasTicket()) {
    matchmaking.CancelPendingTicket();
    return Close();
  }
  EnableLeaveButton(false, "LEAVING...");
  matchmaking.CanceledMatchmaking();
}

void MatchmakingUIController::EnableLeaveButton(bool enable, const std::string& disableMessage) {
  leaveButton->interactable = enable;
  // Disabling without a message keeps the present caption; enabling always brings back LEAVE.
  if (enable || !disableMessage.empty()) leaveButtonText->text = enable ? "LEAVE" : disableMessage;
}

}  // namespace MainMenu

void GameModeSelectionUIController::Describe(Type<GameModeSelectionUIController>& type) {
  type.Extends<UIController>()
      .FIELD(gameModeOptions)
      .FIELD(gameModeDisplayText)
      .FIELD(gameModeIcon)
      .OPTIONAL(nextGameModeText)
      .METHOD(OnClickSwitchPreferGameMode);
}
REGISTER_TYPE(GameModeSelectionUIController);

// The vote outlives the menu, so the label must start from it.
void GameModeSelectionUIController::OnStart() {
  const auto chosen =
      std::ranges::find(gameModeOptions, NetworkingManager::instance()->playerLocalData->selectedGameMode,
                        [](const auto& option) { return option->gameMode; });
  // A vote that is not among the options gives an index equal to their number, which Select wraps
  // to the first: with three options, 3 becomes 0. That first option then replaces the vote.
  Select(chosen - gameModeOptions.begin());
}

void GameModeSelectionUIController::OnClickSwitchPreferGameMode() { Select(currentSelectedGameModeInfoIndex + 1); }

void GameModeSelectionUIController::Select(size_t index) {
  // An empty list would make the remainder below a division by zero.
  if (gameModeOptions.empty()) return;
  // Wrapping here lets callers pass one past the end, so a click on the last option returns to the
  // first.
  currentSelectedGameModeInfoIndex = index % gameModeOptions.size();
  const GameModeDefinition& option = *gameModeOptions[currentSelectedGameModeInfoIndex];
  // Written on each selection, including the one at start, so the vote and the label agree.
  NetworkingManager::instance()->playerLocalData->selectedGameMode = option.gameMode;
  gameModeDisplayText->text = option.displayName;
  gameModeIcon->sprite = option.icon;
  if (nextGameModeText) {
    // With a single option, the next one is that same option.
    const GameModeDefinition& next = *gameModeOptions[(currentSelectedGameModeInfoIndex + 1) % gameModeOptions.size()];
    nextGameModeText->text = "Next: " + next.displayName;
  }
}

}  // namespace tovake
