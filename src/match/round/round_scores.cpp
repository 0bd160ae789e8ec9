/*
 * Keeps one replicated score per team and ends the round when a team reaches the limit. AddScore
 * finds the team's record, adds to it and compares the new total, then hands over to the round
 * controller. Scores change there only while canModifyScore is on.
 */
#include "match/round/round_scores.h"

#include "match/round/round_controller.h"
#include "platform/net/describe_network.h"

namespace tovake {

void NetworkRoundScore::Describe(Type<NetworkRoundScore>& type) {
  type.Extends<NetworkBehaviour>().NETWORKED(RoundScore, OnChanged_RoundScore);
}
REGISTER_TYPE(NetworkRoundScore);

void NetworkRoundScore::AddScore(int score) {
  if (IsSpawned()) RoundScore += score;
}

void HostGameRoundScoreController::Describe(Type<HostGameRoundScoreController>& type) {
  type.Extends<NetworkBehaviour>().FIELD(roundController).FIELD(roundScoreByTeams);
}
REGISTER_TYPE(HostGameRoundScoreController);

void HostGameRoundScoreController::AddScore(int teamId, int score) {
  NetworkRoundScore* record = GetNetworkRoundScore(teamId);
  if (!IsSpawned() || !canModifyScore || !record) return;
  record->AddScore(score);
  if (record->RoundScore >= scoreToWin) EndRound();
}

NetworkRoundScore* HostGameRoundScoreController::GetNetworkRoundScore(int teamId) const {
  // Team ids start at 1, list positions at 0. With two records, ids 1 and 2 are found, while 0 and
  // 3 give null.
  return teamId >= 1 && teamId <= std::ssize(roundScoreByTeams) ? roundScoreByTeams[teamId - 1].Get() : nullptr;
}

std::vector<int> HostGameRoundScoreController::GetWinningTeamIds() const {
  std::vector<int> teamIds;
  int highest = INT_MIN;
  for (int teamId = 1; const NetworkRoundScore* record = GetNetworkRoundScore(teamId); ++teamId) {
    // Scores of 3, 5 and 5 give {1}, then {2}, then {2, 3}, so tied teams are all returned.
    if (record->RoundScore > highest) teamIds.clear();
    highest = std::max<int>(highest, record->RoundScore);
    if (record->RoundScore == highest) teamIds.push_back(teamId);
  }
  return teamIds;
}

void HostGameRoundScoreController::ClearAllScores() {
  for (const Ref<NetworkRoundScore>& record : roundScoreByTeams) record->ClearScore();
}

void HostGameRoundScoreController::EndRound() { roundController->EndRound(); }

}  // namespace tovake
