/*
 * Seats the participants in teams, moves them on request and fills up with bots on a headless
 * server. Team ids count from 1, and 0 stands for no team; the order of a team's members decides
 * their PlayerIndex. Whatever changes that order ends in UpdateAllPlayersInfo, which writes ids
 * and indexes into the networked records. Initialize opens the seating, and FixSeats closes it to
 * moves and levels teams that are over their limit.
 */
#include "session/players/teams.h"

#include "platform/data/describe.h"
#include "platform/scene/timers.h"
#include "session/headless/headless_manager.h"
#include "session/network_spawner.h"
#include "session/networking_manager.h"
#include "session/players/player_data_networked.h"

namespace tovake {
namespace {

constexpr int kSeatsOnServer = 6;
constexpr float kPreferedTeamDelay = 2;
constexpr float kBotFillDuration = 10;

}  // namespace

REGISTER_TYPE(NetworkTeamsManager);

std::shared_ptr<SessionPlayerInfo> TeamInfo::RemovePlayer(PlayerRef player) {
  const auto found = std::ranges::find(members, player, &SessionPlayerInfo::playerRef);
  if (found == members.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the list's hold on the member. The
  // caller may push the result into another team.
  std::shared_ptr<SessionPlayerInfo> member = std::move(*found);
  members.erase(found);
  return member;
}

void NetworkTeamsManager::Initialize(int maxTeams, int seatsPerTeam) {
  teamMaxAmount = maxTeams;
  maxPlayerAmountInTeam = seatsPerTeam;
  arrangePlayersOnSomeoneLeft = true;
  int teamId = 0;
  TryAddNewTeam(teamId);
  // With a maximum of one team this second call adds nothing.
  TryAddNewTeam(teamId);
}

void NetworkTeamsManager::ClearAllTeams() {
  // Stopped first, so that a delayed switch does not wake up and act on the teams of the next
  // session.
  StopAllRoutines();
  teams.clear();
  playersWhoAsked.clear();
}

bool NetworkTeamsManager::TryAddNewTeam(int& newAddedTeamId) {
  newAddedTeamId = 0;
  if (teamMaxAmount <= 0) LogError("Team max amount should not be 0.");
  if (std::ssize(teams) >= teamMaxAmount) return false;
  teams.emplace_back();
  // The new size is the id, so the third team gets 3. On failure the id stays 0.
  newAddedTeamId = static_cast<int>(teams.size());
  return true;
}

bool NetworkTeamsManager::TryGetMinPlayerCountTeam(int& teamId) {
  if (TryAddNewTeam(teamId)) return true;
  if (teams.empty()) return false;
  // On a tie the first team wins: member counts of 3, 2 and 2 give team 2. The limit per team is
  // not tested, so a newcomer can take a team over it until FixSeats runs.
  teamId = static_cast<int>(std::ranges::min_element(teams, {}, &TeamInfo::MemberCount) - teams.begin()) + 1;
  return true;
}

int NetworkTeamsManager::TryGetNextAvailableTeam(int currentTeamId) {
  // A team that can still be opened is preferred to a free seat in an existing one.
  if (int newTeamId = 0; TryAddNewTeam(newTeamId)) return newTeamId;
  for (int step = 1; step < teamMaxAmount; ++step) {
    int candidate = std::max(currentTeamId, 0) + step;
    // Wraps past the last team. With 3 teams and the player in team 2, step 1 tries 3 and step 2
    // gives 4, which becomes 1. The player's own team is not tried.
    if (candidate > teamMaxAmount) candidate -= teamMaxAmount;
    const TeamInfo* team = GetTeam(candidate);
    if (team && team->MemberCount() < maxPlayerAmountInTeam) return candidate;
  }
  return 0;
}

TeamInfo* NetworkTeamsManager::GetTeam(int teamId) {
  // The ids may come from a player's request or be the 0 of a failed search, so the range is
  // checked here and callers test for null.
  return teamId >= 1 && teamId <= std::ssize(teams) ? &teams[teamId - 1] : nullptr;
}

SessionPlayerInfo* NetworkTeamsManager::GetTeamFirstPlayer(int teamId) {
  const TeamInfo* team = GetTeam(teamId);
  return IsEmpty(team) ? nullptr : team->GetFirstPlayer();
}

int NetworkTeamsManager::CalculatePlayerIndex(int teamIndex, int memberIndex) const {
  // With 3 seats per team, the first member of the second team gets 0 + 1 * 3 + 1 = 4. A fourth
  // member of the first team would get 4 as well, so indexes are unique only while no team is over
  // its limit.
  return memberIndex + teamIndex * maxPlayerAmountInTeam + 1;
}

void NetworkTeamsManager::AssignPlayerToTeamOnJoined(const std::shared_ptr<SessionPlayerInfo>& info) {
  int teamId = 0;
  if (!TryGetMinPlayerCountTeam(teamId)) {
    return LogInfo("Assign player to team failed. Team Id: {}.  Max team amount: {}. Max player amount in team: {}",
                   teamId, teamMaxAmount, maxPlayerAmountInTeam);
  }
  TeamInfo& team = *GetTeam(teamId);
  team.members.push_back(info);
  UpdateAllPlayersInfo();
  LogInfo(
      "Assign player to team. Team Id: {}. Current team member count: {}.  Max team amount: {}. Max player amount in "
      "team: {}",
      teamId, team.MemberCount(), teamMaxAmount, maxPlayerAmountInTeam);
}

bool NetworkTeamsManager::Move(PlayerRef player, int fromTeamId, int toTeamId) {
  TeamInfo* from = GetTeam(fromTeamId);
  TeamInfo* to = GetTeam(toTeamId);
  // All of this is checked before the player is taken out, so a refused move leaves the seat as it
  // was. Moving within one team would only push the player to the end of it.
  if (!arrangePlayersOnSomeoneLeft || !from || !to || from == to) return false;
  std::shared_ptr<SessionPlayerInfo> member = from->RemovePlayer(player);
  if (!member) return false;
  to->members.push_back(std::move(member));
  UpdateAllPlayersInfo();
  return true;
}

bool NetworkTeamsManager::TrySwitchToNextAvailableTeam(PlayerRef player, int currentTeamId) {
  const int newTeamId = TryGetNextAvailableTeam(currentTeamId);
  LogInfo("TrySwitchToNextAvailableTeam - currentTeamId:{} | newTeamId:{}", currentTeamId, newTeamId);
  return Move(player, currentTeamId, newTeamId);
}

void NetworkTeamsManager::TrySwitchToPreferedTeam(PlayerRef player, int currentTeamId, int preferedTeamId) {
  // Each player gets one such request until ClearAllTeams; repeats are dropped, so none is counted
  // twice towards the bot fill.
  if (!arrangePlayersOnSomeoneLeft || !playersWhoAsked.insert(player).second) return;
  StartRoutine(TrySwitchToPreferedTeamRoutine(player, currentTeamId, preferedTeamId));
}

// The team may be full for the moment: those who are in the wrong one leave it one request at a time.
Routine NetworkTeamsManager::TrySwitchToPreferedTeamRoutine(PlayerRef player, int currentTeamId, int preferedTeamId) {
  co_await WaitSeconds(kPreferedTeamDelay);
  LogInfo("TrySwitchToPreferedTeam - player: {} | currentTeamId: {} | preferedTeamId: {}", player.ToString(),
          currentTeamId, preferedTeamId);
  Move(player, currentTeamId, preferedTeamId);
  // Counts the request even if Move refused it, for instance because the player was in the right
  // team already. Otherwise the bots would never be added.
  ++switchToPreferedTeamRequestCount;
  FillAiOnAllPlayerSwitchedToPreferedTeam();
}

void NetworkTeamsManager::FillAiOnAllPlayerSwitchedToPreferedTeam() {
  const HeadlessManager* headless = HeadlessManager::instance();
  // exchange stands last, so the flag is set only once enough requests have come, and later calls
  // then stop here.
  if (!headless || switchToPreferedTeamRequestCount < headless->PlayerCount || std::exchange(hasAddedBots, true))
    return;
  // With 4 expected players this runs for seats 4 and 5 and adds two bots; with 6 or more it adds
  // none.
  for (int seat = headless->PlayerCount; seat < kSeatsOnServer; ++seat) {
    NetworkingManager::instance()->networkSpawner->CreateAI();
  }
  StartTimer(this, kBotFillDuration, [this] { fullyFillWithAi = true; });
}

void NetworkTeamsManager::UpdateAllPlayersInfo() {
  for (int i = 0; i < std::ssize(teams); ++i) {
    for (int j = 0; j < teams[i].MemberCount(); ++j) {
      const SessionPlayerInfo& member = *teams[i].members[j];
      // The objects of a disconnected member are gone, so there is nothing to write to. It still
      // takes up its place j, so those after it keep their index.
      if (member.disconnected) continue;
      member.dataNetworked->TeamId = static_cast<int16_t>(i + 1);
      member.dataNetworked->PlayerIndex = static_cast<int16_t>(CalculatePlayerIndex(i, j));
    }
  }
}

void NetworkTeamsManager::FixSeats() {
  // From here on Move and new requests for a preferred team are refused; the loop below shifts
  // members directly.
  arrangePlayersOnSomeoneLeft = false;
  for (int teamId = 1; teamId <= std::ssize(teams); ++teamId) {
    while (GetTeam(teamId)->MemberCount() > maxPlayerAmountInTeam) {
      // This call may add a team, so the crowded one is looked up again afterwards and not held
      // across it.
      TeamInfo* other = GetTeam(TryGetNextAvailableTeam(teamId));
      if (!other) break;
      // Taken from the back, so those who stay keep their order. With a limit of 3 and two teams
      // of 5 and 1, two members move and both end with 3.
      other->members.push_back(std::move(GetTeam(teamId)->members.back()));
      GetTeam(teamId)->members.pop_back();
    }
  }
  UpdateAllPlayersInfo();
}

void NetworkTeamsManager::RemovePlayerFromTeam(PlayerRef player) {
  for (int teamId = 1; teamId <= std::ssize(teams); ++teamId) {
    if (!GetTeam(teamId)->TryRemovePlayer(player)) continue;
    if (IsEmpty(GetTeam(teamId))) LogInfo("TeamEmptyAfterPlayerLeft - Team {}", teamId);
    // A player sits in one team, so the search ends here. Those behind the freed seat move up,
    // which changes their indexes.
    return UpdateAllPlayersInfo();
  }
}

// A team that never had a player has not given up.
void NetworkTeamsManager::OnPlayerLeft() {
  for (int teamId = 1; teamId <= std::ssize(teams); ++teamId) {
    const TeamInfo* team = GetTeam(teamId);
    // all_of is true for an empty list, hence the separate test. Disconnected members are still
    // listed, which tells an abandoned team from an unused one.
    if (IsEmpty(team) || !std::ranges::all_of(team->members, &SessionPlayerInfo::disconnected)) continue;
    LogInfo("Team empty or all members disconnected - Team {}", teamId);
    // Raised for each such team on every call, so a listener can get the same id again when
    // someone else leaves.
    TeamEmptyAfterPlayerLeftEvent->Raise(teamId);
  }
}

}  // namespace tovake
