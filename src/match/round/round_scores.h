#pragma once

#include <climits>
#include <vector>

#include "platform/net/network_behaviour.h"

namespace tovake {

class HostGameRoundController;

// One team's score.
class NetworkRoundScore : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkRoundScore>& type);

  void AddScore(int score);
  void ClearScore() { RoundScore = 0; }

  Networked<int> RoundScore;
  Event<int> RoundScoreUpdatedEvent;  // on every peer

 private:
  void OnChanged_RoundScore() { RoundScoreUpdatedEvent.Raise(RoundScore); }
};

// Keeps the teams' scores on the host, and ends the round when one reaches the limit.
class HostGameRoundScoreController : public NetworkBehaviour {
 public:
  static void Describe(Type<HostGameRoundScoreController>& type);

  // Counts only while the round runs.
  void AddScore(int teamId, int score);
  // None for a team without a score.
  NetworkRoundScore* GetNetworkRoundScore(int teamId) const;
  // Those with the highest score, in rising order.
  std::vector<int> GetWinningTeamIds() const;

  // 0 or less is no limit.
  void SetWinningScore(int score) { scoreToWin = score > 0 ? score : INT_MAX; }
  void OnRoundStarted() { canModifyScore = true; }
  void OnRoundEnded() { canModifyScore = false; }
  void ClearAllScores();
  void EndRound();

  Ref<HostGameRoundController> roundController;
  std::vector<Ref<NetworkRoundScore>> roundScoreByTeams;

 private:
  int scoreToWin = INT_MAX;
  bool canModifyScore = false;
};

}  // namespace tovake
