#pragma once

#include <set>

#include "platform/scene/game_object.h"
#include "session/players/session_player_info.h"

namespace tovake {

struct TeamInfo {
  int MemberCount() const { return static_cast<int>(members.size()); }
  SessionPlayerInfo* GetFirstPlayer() const { return members.empty() ? nullptr : members.front().get(); }
  // Null for someone who is not a member.
  std::shared_ptr<SessionPlayerInfo> RemovePlayer(PlayerRef player);
  bool TryRemovePlayer(PlayerRef player) { return RemovePlayer(player) != nullptr; }

  std::vector<std::shared_ptr<SessionPlayerInfo>> members;  // in order of arrival
};

// Seats the participants, on the host. Other peers learn the outcome from the records' TeamId and PlayerIndex.
// Team ids count from 1, and 0 is no team.
class NetworkTeamsManager : public Component {
 public:
  // With the id of a team that has lost its last player during the match.
  static inline AppLocal<Event<int>> TeamEmptyAfterPlayerLeftEvent;

  void Initialize(int maxTeams, int seatsPerTeam);
  void ClearAllTeams();

  bool TryAddNewTeam(int& newAddedTeamId);
  bool TryGetMinPlayerCountTeam(int& teamId);
  int TryGetNextAvailableTeam(int currentTeamId);
  TeamInfo* GetTeam(int teamId);
  SessionPlayerInfo* GetTeamFirstPlayer(int teamId);
  static bool IsEmpty(const TeamInfo* team) { return !team || team->members.empty(); }
  // Both arguments count from 0, the result from 1.
  int CalculatePlayerIndex(int teamIndex, int memberIndex) const;

  void AssignPlayerToTeamOnJoined(const std::shared_ptr<SessionPlayerInfo>& info);
  bool TrySwitchToNextAvailableTeam(PlayerRef player, int currentTeamId);
  // Only a player's first request counts.
  void TrySwitchToPreferedTeam(PlayerRef player, int currentTeamId, int preferedTeamId);
  void UpdateAllPlayersInfo();
  // As the match starts. Nobody can check a preferred team, so a team may have been left overfull.
  void FixSeats();

  // Before the match a leaver gives up its seat; later it only counts as gone.
  void RemovePlayerFromTeam(PlayerRef player);
  void OnPlayerLeft();

  int teamMaxAmount = 0;
  int maxPlayerAmountInTeam = 0;
  int switchToPreferedTeamRequestCount = 0;
  bool fullyFillWithAi = false;
  bool arrangePlayersOnSomeoneLeft = true;  // seats can change until the match starts

 private:
  Routine TrySwitchToPreferedTeamRoutine(PlayerRef player, int currentTeamId, int preferedTeamId);
  bool Move(PlayerRef player, int fromTeamId, int toTeamId);
  void FillAiOnAllPlayerSwitchedToPreferedTeam();

  std::vector<TeamInfo> teams;
  std::set<PlayerRef> playersWhoAsked;
  bool hasAddedBots = false;
};

}  // namespace tovake
