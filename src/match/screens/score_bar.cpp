/*
 * Drives the displays of a running round. Scores arrive through events, while the clock, the
 * faces' countdowns and the respawn wait are worked out again in OnUpdate.
 * TeamRoundScoresUIController hands each score item its index, from which the item finds its team,
 * and runs its clock once RoundStartedEvent brings the start time. The same event makes
 * TeamAliveStateUIController bind its faces to the team's heroes.
 */
#include "match/screens/score_bar.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/game_character.h"
#include "match/round/round_events.h"
#include "match/round/round_scores.h"
#include "match/screens/screen_support.h"
#include "platform/data/describe.h"
#include "platform/text/format.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"

namespace tovake {

void TeamRoundScoreDisplayItem::Describe(Type<TeamRoundScoreDisplayItem>& type) {
  type.Extends<Component>().FIELD(main).FIELD(roundScoreText).FIELD(priorDisplayLocalScore);
}
REGISTER_TYPE(TeamRoundScoreDisplayItem);

void TeamRoundScoreDisplayItem::Initialize(int index) {
  int teamId = index + 1;
  // With the local team moved to item 0, the teams before it shift back by one and those after it
  // keep their place: for local team 3, items 0 to 3 show teams 3, 1, 2 and 4.
  if (priorDisplayLocalScore && (index == 0 || LocalTeamId() > index)) teamId = index == 0 ? LocalTeamId() : index;

  const HostGameRoundScoreController* scores = GameCore::Current().RoundScoreController();
  if (NetworkRoundScore* score = scores ? scores->GetNetworkRoundScore(teamId) : nullptr) {
    score->RoundScoreUpdatedEvent.Subscribe(this, &TeamRoundScoreDisplayItem::OnRoundScoreUpdated);
    // The event reports later changes, so the current score is written here.
    OnRoundScoreUpdated(score->RoundScore);
  } else {
    LogInfo("scoreHolder is null? Team Id:{}", teamId);
    roundScoreText->GetGameObject().SetActive(false);
  }
  main->SetActive(true);
}

void TeamRoundScoreDisplayItem::OnRoundScoreUpdated(int score) { roundScoreText->text = ToText(score); }

void TeamRoundScoresUIController::Describe(Type<TeamRoundScoresUIController>& type) {
  type.Extends<UIController>().FIELD(scoreItems).FIELD(timeCountdownText).FIELD(scoreLimitText);
  type.FIELD(scoreLimitTextPrefix).With(OnlyShows{FrameHook::Update});
}
REGISTER_TYPE(TeamRoundScoresUIController);

void TeamRoundScoresUIController::Init() {
  for (int i = 0; i < std::ssize(scoreItems); ++i) scoreItems[i]->Initialize(i);
}

void TeamRoundScoresUIController::SetScoreLimit(int limit) {
  scoreLimitText->GetGameObject().SetActive(limit > 0);
  scoreLimitText->text = scoreLimitTextPrefix + ToText(limit);
}

void TeamRoundScoresUIController::SetTimeLimit(float limit) {
  timeLimit = limit;
  // Returns before subscribing, so this call sets no clock going and OnUpdate does not write over
  // the blank. With a positive limit, the full time stands until the round starts.
  if (limit <= 0) return timeCountdownText->SetText(" ");
  ShowTime(limit);
  RoundStateEventsInvoker& events = *GameCore::Current().roundStateEventsInvoker;
  events.RoundStartedEvent.Subscribe(this, &TeamRoundScoresUIController::OnRoundStarted);
  events.RoundEndedEvent.Subscribe(this, &TeamRoundScoresUIController::OnRoundEnded);
}

void TeamRoundScoresUIController::OnRoundStarted(float roundStartTime) {
  startTime = roundStartTime;
  isTimeRunning = true;
}

void TeamRoundScoresUIController::OnUpdate() {
  if (!isTimeRunning || !IsPlayerPeer()) return;
  // Measured from the start time, not summed frame by frame, so slow frames add no drift.
  // IsPlayerPeer has already shown that the runner exists. A limit of 180 started at 20 leaves 105
  // at time 95.
  const float elapsed = NetworkingManager::instance()->Runner()->SimulationTime() - startTime;
  ShowTime(std::clamp(timeLimit - elapsed, 0.0f, timeLimit));
}

void TeamRoundScoresUIController::ShowTime(float seconds) {
  // Rounded down: 105.9 becomes 105 and reads 01:45, and the last second reads 00:00.
  const int whole = FloorToInt(seconds);
  timeCountdownText->text = FormatText(" {0:00}:{1:00}", whole / 60, whole % 60);
}

void MemberAliveStateUI::Describe(Type<MemberAliveStateUI>& type) {
  type.Extends<Component>().FIELD(icon).FIELD(blackCover).FIELD(countdownCircleFill).FIELD(countdownText);
}
REGISTER_TYPE(MemberAliveStateUI);

void MemberAliveStateUI::Display(GameCharacter& character) {
  bindedCharacter = character;
  countdownCircleFill->color = character.definition->MainColor;
  for (Image* image : {icon, blackCover})
    ShowHeroPicture(*image, character.definition, &CharacterDefinition::GetRoundIcon);
  GetGameObject().SetActive(true);
}

// The face of a player who has left stays covered, with no countdown standing still on it.
void MemberAliveStateUI::OnUpdate() {
  const bool isPresent = bindedCharacter && bindedCharacter->IsSpawned();
  const float countdown = isPresent ? bindedCharacter->GetRespawnCountdown() : 0;
  const bool isWaiting = countdown > 0;
  blackCover->GetGameObject().SetActive(isWaiting || !isPresent);
  countdownCircleFill->GetGameObject().SetActive(isWaiting);
  countdownText->GetGameObject().SetActive(isWaiting);
  // Past this point the hero is present, since an absent one has a countdown of 0, so
  // bindedCharacter needs no further check.
  if (!isWaiting) return;
  // Rounded up, so a waiting hero never reads 0: with 3.2 of 5 seconds left the text is 4 and the
  // circle is 0.64 full.
  countdownText->text = ToText(CeilToInt(countdown));
  countdownCircleFill->fillAmount = countdown / bindedCharacter->respawnDelay;
}

void TeamAliveStateUIController::Describe(Type<TeamAliveStateUIController>& type) {
  type.Extends<UIController>().FIELD(isLocalTeam).FIELD(entries);
}
REGISTER_TYPE(TeamAliveStateUIController);

void TeamAliveStateUIController::OnCreate() {
  UIController::OnCreate();
  GameCore::Current().roundStateEventsInvoker->RoundStartedEvent.Subscribe(this, &TeamAliveStateUIController::Display);
}

void TeamAliveStateUIController::Display() {
  if (!IsPlayerPeer()) return;
  const std::vector<GameCharacter*> heroes = GameCore::Current().gameplayManager->GetTeamPlayers(isLocalTeam);
  // Stops at the shorter list: heroes beyond the entries get no face, and spare entries are left
  // as they were.
  for (size_t i = 0; i < std::min(heroes.size(), entries.size()); ++i) entries[i]->Display(*heroes[i]);
}

void PlayerRespawnUIController::Describe(Type<PlayerRespawnUIController>& type) {
  type.Extends<UIController>().FIELD(countdownText);
}
REGISTER_TYPE(PlayerRespawnUIController);

void PlayerRespawnUIController::StartCountdown(float time) {
  LogInfo("StartCountdown {}", time);
  // Set before Show, because OnUpdate closes the screen once it finds nothing left.
  currentCountdown = time;
  Show();
}

void PlayerRespawnUIController::OnUpdate() {
  // Checked before the subtraction, so the frame that reaches 0 still shows 0.0 and the next one
  // closes the screen.
  if (currentCountdown <= 0) return Close();
  currentCountdown = std::max(0.0f, currentCountdown - App().clock.deltaTime);
  countdownText->text = FormatText("Revive in {0:F1}", currentCountdown);
}

}  // namespace tovake
