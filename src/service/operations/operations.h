// Every operation, by the file that holds it. operations.cpp has the table that says who may call which.
#pragma once

#include "platform/online/wire/hosting.h"
#include "platform/online/wire/lobbies.h"
#include "platform/online/wire/matchmaking.h"
#include "platform/online/wire/progress.h"
#include "service/operations/call.h"

namespace tovake::service {

enum class Access { Anyone, Player, Server, PlayerOrServer };

struct Operation {
  std::string_view name;
  Access access;
  Json (*run)(Call& call, const Json& request);
};

std::span<const Operation> AllOperations();
const Operation* FindOperation(std::string_view name);

// accounts.cpp
wire::SignInResult SignInWithCustomId(Call& call, const wire::SignInWithCustomId& request);
wire::SignInResult SignInWithEmail(Call& call, const wire::SignInWithEmail& request);
void BindEmail(Call& call, const wire::BindEmail& request);
wire::AccountInfo GetAccount(Call& call, const wire::GetAccount& request);
wire::AccountInfo SetDisplayName(Call& call, const wire::SetDisplayName& request);
void SetAvatarUrl(Call& call, const wire::SetAvatarUrl& request);
wire::AccountInfo ReadAccount(Call& call, const std::string& player);

// published.cpp
wire::TitleData GetTitleData(Call& call, const wire::GetTitleData& request);
wire::News GetNews(Call& call, const wire::GetNews& request);
void StorePublication(Call& call, const Publication& publication, bool byOperator);

// progress.cpp
inline constexpr const char* kBattleLogsKey = "BattleLogs";
inline constexpr const char* kUnlockedHeroesKey = "UnlockedCharacterIds";
wire::PlayerData ReadData(Call& call, const std::string& player, const std::vector<std::string>& keys, bool publicOnly);
void WriteData(Call& call, const std::string& player, const wire::DataChanges& changes, bool isPublic);
void RequireCurrencyChange(Call& call, const wire::CurrencyChange& change);
wire::CurrencyBalance ChangeBalance(Call& call, const std::string& player, const wire::CurrencyChange& change,
                                    int64_t sign);
wire::PlayerData GetPlayerData(Call& call, const wire::GetPlayerData& request);
wire::PlayerData GetReadOnlyData(Call& call, const wire::GetReadOnlyData& request);
void UpdatePlayerData(Call& call, const wire::UpdatePlayerData& request);
wire::PlayerData HostGetPlayerData(Call& call, const wire::HostGetPlayerData& request);
void HostUpdatePlayerData(Call& call, const wire::HostUpdatePlayerData& request);
wire::Inventory GetInventory(Call& call, const wire::GetInventory& request);
wire::CurrencyBalance AddCurrency(Call& call, const wire::AddCurrency& request);
wire::CurrencyBalance SubtractCurrency(Call& call, const wire::SubtractCurrency& request);
Json ClaimReward(Call& call, const Json& arguments);

// leaderboard.cpp
int StoredScore(Call& call, const std::string& player, const std::string& statistic);
void StoreScore(Call& call, const std::string& player, const wire::Statistic& score);
void UpdateStatistics(Call& call, const wire::UpdateStatistics& request);
wire::Statistics GetStatistics(Call& call, const wire::GetStatistics& request);
wire::Leaderboard GetLeaderboard(Call& call, const wire::GetLeaderboard& request);
wire::Leaderboard GetOwnLeaderboardEntry(Call& call, const wire::GetOwnLeaderboardEntry& request);

// results.cpp: a ranked match's outcome, which the service settles from its match server's reports, and the player's
// own writes of it, which change nothing and are refused unless they agree with one of the player's matches.
void ReportMatchStart(Call& call, const wire::ReportMatchStart& request);
void ReportMatchEnd(Call& call, const wire::ReportMatchEnd& request);
void ClaimRankScore(Call& call, const wire::Statistic& score);
wire::CurrencyBalance ClaimCoins(Call& call, const wire::CurrencyChange& change);
// Gives what remains to be written of the changes; the service derives some keys, which a player writes only as a
// first-run default or as a match's outcome.
wire::DataChanges ClaimDerivedData(Call& call, wire::DataChanges changes);
// Gives back the stakes of rounds whose end has not been reported for `Settings::voidRoundAfter`.
void VoidUnendedRounds(Call& call);
void ForgetOldMatches(Call& call);

// functions.cpp
wire::FunctionResult RunFunction(Call& call, const wire::RunFunction& request);
std::string TextArgument(const Json& arguments, const char* name);

// friends.cpp
wire::FriendList GetFriends(Call& call, const wire::GetFriends& request);
Json GetFriendRequest(Call& call, const Json& arguments);
Json AddFriend(Call& call, const Json& arguments);
Json RemoveFriend(Call& call, const Json& arguments);
Json RemoveFriendRequest(Call& call, const Json& arguments);
bool IsFriend(Call& call, const std::string& player);

// mailbox.cpp
Json AddMessage(Call& call, const Json& arguments);
Json GetMessages(Call& call, const Json& arguments);

// lobbies.cpp
wire::LobbyAdmission CreateLobby(Call& call, const wire::CreateLobby& request);
wire::LobbyAdmission JoinLobby(Call& call, const wire::JoinLobby& request);
wire::Lobby GetLobby(Call& call, const wire::GetLobby& request);
void LeaveLobby(Call& call, const wire::LeaveLobby& request);
void UpdateLobby(Call& call, const wire::UpdateLobby& request);
void InviteToLobby(Call& call, const wire::InviteToLobby& request);
void RemoveLobbyMember(Call& call, const wire::RemoveLobbyMember& request);
wire::LobbyList FindLobbies(Call& call, const wire::FindLobbies& request);
wire::LobbyList FindFriendLobbies(Call& call, const wire::FindFriendLobbies& request);
bool IsLobbyOpen(Call& call, const std::string& connectionString);

// matchmaking.cpp
wire::Ticket CreateTicket(Call& call, const wire::CreateTicket& request);
void JoinTicket(Call& call, const wire::JoinTicket& request);
wire::Ticket GetTicket(Call& call, const wire::GetTicket& request);
void CancelAllTickets(Call& call, const wire::CancelAllTickets& request);
wire::Match GetMatch(Call& call, const wire::GetMatch& request);
void FormMatches(Call& call);
std::vector<std::string> MatchMembers(Call& call, const std::string& matchId);
// A member has reached the match's server.
void NoteArrival(Call& call, const std::string& matchId, const std::string& player);

// servers.cpp
inline constexpr std::string_view kMatchPrefix = "match-";
// How long a match server waits for its first player before it is told to end.
inline constexpr int64_t kPatienceForPlayers = 30 * kSecond;
inline constexpr int64_t kServerSilentAfter = 4 * kSecond;
// A server is told to end a match that has run this long.
inline constexpr int64_t kLongestMatch = 30 * kMinute;
// How long a match server goes on sending a report that the service has not taken.
inline constexpr int64_t kReportsKeptFor = 2 * 24 * kHour;
wire::ServerRegistration RegisterServer(Call& call, const wire::RegisterServer& request);
wire::ServerOrders ServerHeartbeat(Call& call, const wire::ServerHeartbeat& request);
// Gives a new match to a server that is standing by. None when there is no such server.
std::optional<std::string> AllocateMatch(Call& call);
void ForgetIdleChildren(Call& call);
// Those given a match, or only those whose match has not ended.
std::set<int> FindBusyChildren(Call& call, bool onlyPlaying = false);

// sessions.cpp
wire::SessionEntry EnterSession(Call& call, const wire::EnterSession& request);
wire::Joiner RedeemJoinToken(Call& call, const wire::RedeemJoinToken& request);
void KeepSession(Call& call, const wire::KeepSession& request);
void ReleaseSession(Call& call, const wire::ReleaseSession& request);

}  // namespace tovake::service
