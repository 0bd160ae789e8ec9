/*
 * Takes the player from the end of a round through the result and the rank screen to leaving the
 * match. ShowInfo turns the winning team into the local player's result, settles rewards and has
 * the overlay list the local team. That listing also gathers the hero ids which the overlay's
 * Display needs, so it has to come first; Display then requests the models and places them as they
 * arrive. Both controllers remember whether the rank screen has been shown, which decides if a
 * press of continue opens it or leaves.
 */
#include "match/screens/round_end.h"

#include "backend/holders/data_holders.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "framework/core/pooling/prefab_spawner.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/match_rewards.h"
#include "match/screens/game_ui_manager.h"
#include "match/screens/screen_support.h"
#include "match/tutorial.h"
#include "platform/animation/animator.h"
#include "platform/data/describe.h"
#include "platform/graphics/camera.h"
#include "platform/scene/timers.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

// 5 becomes +5, while 0 stays bare and a negative number brings its own sign.
std::string WithSign(int number) { return number > 0 ? FormatText("+{0}", number) : ToText(number); }

std::string LabelOf(RoundResultType result) { return ToUpper(EnumName(result)); }

}  // namespace

void PlayerRoundSummaryUIController::Describe(Type<PlayerRoundSummaryUIController>& type) {
  type.Extends<UIController>().FIELD(portrait).FIELD(playerNameText).FIELD(killsCountText).FIELD(deathCountText);
  type.FIELD(totalDamageDealtText).FIELD(winMvpImage).FIELD(loseMvpImage);
}
REGISTER_TYPE(PlayerRoundSummaryUIController);

void PlayerRoundSummaryUIController::Display(const PlayerDataNetworked& data, bool isMvp,
                                             RoundResultType roundResultType) {
  ShowHeroPicture(*portrait, FindHero(data.SelectedCharacterIndex), &CharacterDefinition::GetMatchEndPortrait);
  playerNameText->text = data.PlayerName->ToString();
  const auto summary = GameCore::Current().gameplayManager->TryGetPlayerSummaryInfo(data.PlayerIndex);
  // Without a summary the line keeps its picture and name, but is not opened by Show.
  if (!summary) return;
  killsCountText->text = ToText(summary->killCount);
  deathCountText->text = ToText(summary->deathCount);
  // Rounds up, so 120.2 reads as 121 and damage above zero never reads as 0.
  totalDamageDealtText->text = ToText(CeilToInt(summary->totalDamageDealt));
  // A draw uses the winner's mark. For a player who is not an MVP both marks are switched off,
  // which clears whatever the line showed before.
  winMvpImage->SetActive(isMvp && roundResultType != RoundResultType::Lose);
  loseMvpImage->SetActive(isMvp && roundResultType == RoundResultType::Lose);
  Show();
}

void OverlayRoundEndUIController::Describe(Type<OverlayRoundEndUIController>& type) {
  type.Extends<UIController>().FIELD(activateObjectListOnShow).FIELD(deactivateObjectListOnShow);
  type.FIELD(teamViewUI).FIELD(rankInfoUI).FIELD(mainLight).FIELD(mainLightEuler).FIELD(mainLightIntensity);
  type.FIELD(teamCharacterDisplayGroup).FIELD(characterModelHolders).FIELD(playerCharacterModelHolder);
  type.FIELD(playerResultEntrySpawner).FIELD(resultTypeText).FIELD(addRankText).FIELD(addCoinsText);
  type.OPTIONAL(resultRibbon).OPTIONAL(ribbonColorByResultType);
  type.METHOD(OnClickContinue);
}
REGISTER_TYPE(OverlayRoundEndUIController);

void OverlayRoundEndUIController::DisplayPlayerResultEntries(int localTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB,
                                                             RoundResultType roundResultType) {
  // Starts afresh, so that a repeated call does not add the same team twice.
  teamCharacterIds.clear();
  for (const PlayerDataNetworked* record :
       NetworkingManager::instance()->networkPlayersData->GetAllPlayersAndBotsData()) {
    if (record->TeamId != localTeamId) continue;
    const bool isMvp = record->PlayerIndex == mvpPlayerIndexA || record->PlayerIndex == mvpPlayerIndexB;
    if (const GameObject* line = playerResultEntrySpawner->Spawn()) {
      Ref(line->GetComponent<PlayerRoundSummaryUIController>())->Display(*record, isMvp, roundResultType);
    }
    // Gathered even if no line could be spawned, because the position in this list decides which
    // holder gets the hero's model. Two players with the same hero leave two entries.
    teamCharacterIds.push_back(GameCharacterId{record->SelectedCharacterIndex.Get()});
  }
}

void OverlayRoundEndUIController::Display(RoundResultType result, GameCharacterId localPlayerCharacterId) {
  resultType = result;
  playerCharacterId = localPlayerCharacterId;
  SetAllActive(activateObjectListOnShow, true);
  SetAllActive(deactivateObjectListOnShow, false);
  for (const GameCharacterId id : teamCharacterIds) {
    const CharacterDefinition* hero = FindHero(static_cast<int>(id));
    // The null entry made here marks the id as requested. A second player with the same hero finds
    // it there, so each model is asked for once.
    if (!hero || !modelPrefabLookup.try_emplace(id).second) continue;
    hero->GetMatchEndDefaultSkinDisplayPrefabAsync(this,
                                                   std::bind_front(&OverlayRoundEndUIController::OnModelLoaded, this));
  }
  mainLight->intensity = mainLightIntensity;
  mainLight->GetTransform().SetRotation(Euler(mainLightEuler));

  // Only for display; the reward itself is settled in RoundEndedUIController::SettleRewards.
  const MatchReward reward = MatchReward::For(result);
  resultTypeText->text = LabelOf(result);
  // Draw, Win and Lose take colours 0, 1 and 2. A list too short for the result leaves the
  // ribbon's colour as it is.
  if (const auto index = static_cast<size_t>(result); resultRibbon && index < ribbonColorByResultType.size()) {
    resultRibbon->color = ribbonColorByResultType[index];
  }
  addRankText->text = WithSign(reward.rankChange);
  addCoinsText->text = WithSign(reward.coins);
  Show();
}

void OverlayRoundEndUIController::OnModelLoaded(GameCharacterId id, GameObject* modelPrefab) {
  modelPrefabLookup[id] = modelPrefab;
  // With ids 4, 7, 4 and three holders, the arrival of model 4 fills the first and third. Players
  // beyond the number of holders get no model.
  for (size_t i = 0; i < std::min(teamCharacterIds.size(), characterModelHolders.size()); ++i) {
    if (teamCharacterIds[i] == id) PlaceModel(id, *characterModelHolders[i]);
  }
}

void OverlayRoundEndUIController::PlaceModel(GameCharacterId id, Transform& holder) {
  const GameObject* prefab = modelPrefabLookup[id];
  // Null while the model is still loading, or if it was never requested.
  if (!prefab) return;
  GameObject& model = Instantiate(*prefab, &holder);
  model.SetActive(true);
  Animator* animator = model.GetComponentInChildren<Animator>(true);
  // The trigger carries the name of the result. A draw sets none and leaves the animator in its
  // starting state.
  if (animator && resultType != RoundResultType::Draw) animator->SetTrigger(EnumName(resultType));
}

void OverlayRoundEndUIController::OnClickContinue() {
  // A private room has no rank step, so the first press already leaves.
  if (rankInfoShown || *NetworkingManager::IsPrivateRoomMode)
    return LeaveMatch(SimpleBlackScreenController::instance());
  rankInfoShown = true;
  teamViewUI->GetGameObject().SetActive(false);
  rankInfoUI->Show();
  teamCharacterDisplayGroup->SetActive(false);
  playerCharacterModelHolder->GetGameObject().SetActive(true);
  // Makes a separate copy for the rank view, as the team's models were hidden along with their
  // group.
  PlaceModel(playerCharacterId, *playerCharacterModelHolder);
}

void RoundEndedUIController::Describe(Type<RoundEndedUIController>& type) {
  type.Extends<UIController>().FIELD(overlayEndUI).FIELD(resultTitleByResultTypes).FIELD(resultOnMatchEndByResultTypes);
  type.FIELD(matchResultUI).FIELD(rankInfoUI).FIELD(continueButtonObj).FIELD(controlPanelObj);
  type.FIELD(winObjectList).FIELD(loseObjectList).FIELD(drawObjectList);
  type.FIELD(addCoinLabelText).FIELD(addCoinValueText).FIELD(totalAddCoinText);
  type.FIELD(profileDataSO).FIELD(currencyDataSO).FIELD(canClickContinueDelay);
  type.METHOD(OnClickContinueToResult).METHOD(OnClickContinue);
}
REGISTER_TYPE(RoundEndedUIController);

void RoundEndedUIController::ShowInfo(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB) {
  if (!IsPlayerPeer()) return;
  controlPanelObj->SetActive(false);
  // A winner of 0 or less is a draw for everyone. With local team 1, a winner of 2 gives Lose.
  resultType = ResultForTeam(LocalTeamId(), winnerTeamId);
  // Without a backend, or in the tutorial, no coins are shown or settled, but the titles and team
  // lines below still appear.
  if (NetworkingManager::IsBackendEnable() && !*TutorialManager::InTutorial) SettleRewards();

  ShowOnly(resultTitleByResultTypes, static_cast<int>(resultType));
  ShowOnly(resultOnMatchEndByResultTypes, static_cast<int>(resultType));
  overlayEndUI->DisplayPlayerResultEntries(LocalTeamId(), mvpPlayerIndexA, mvpPlayerIndexB, resultType);
  // Without a record for the local player, the selected character keeps its earlier value.
  if (const auto* record = NetworkingManager::instance()->localSessionInfoHolder->GetLocalPlayerNetworkData()) {
    localPlayerSelectedCharacter = GameCharacterId{record->SelectedCharacterIndex.Get()};
  }
  Show();
  // The button's object is switched on only after the delay, so it cannot be pressed before that.
  StartTimer(this, canClickContinueDelay, [this] { continueButtonObj->SetActive(true); });
}

void RoundEndedUIController::SettleRewards() {
  using enum RoundResultType;
  // Switches one list on and none off, so the other two must already be inactive.
  SetAllActive(resultType == Win ? winObjectList : resultType == Lose ? loseObjectList : drawObjectList, true);
  addCoinLabelText->text = LabelOf(resultType);
  addCoinValueText->text = totalAddCoinText->text = WithSign(MatchReward::For(resultType).coins);
  MatchRewards::Settle(resultType, *profileDataSO, *currencyDataSO);
}

void RoundEndedUIController::OnClickContinue() {
  // exchange returns the old flag while setting it: the first press reads false and goes on to the
  // rank screen, the second reads true and leaves.
  if (std::exchange(rankInfoShown, true)) return LeaveMatch(SimpleBlackScreenController::instance());
  matchResultUI->Close();
  rankInfoUI->Show();
}

}  // namespace tovake
