// The game walks away from lobbies without leaving them. So a player is in one lobby at most, entering another leaves
// the last, and a lobby that nobody touches expires.
#include <algorithm>

#include "service/guard/limits.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

using wire::LobbyAccess;

// Counted from the last touch: TakeSeat and UpdateLobby set expires_at to now plus this, while
// reading or searching extends nothing.
constexpr int64_t kLobbyLifetime = 2 * kHour;

// The owner is a player id, not an entity, and data is the JSON text that Merge writes.
struct StoredLobby {
  std::string id;
  std::string owner;
  int maxPlayers;
  LobbyAccess access;
  bool locked;
  std::string data;
};

// Expiry is tested at read time, so a lobby counts as closed once expires_at reaches now, even
// while its row still exists.
StoredLobby ReadLobby(Call& call, const std::string& id) {
  const auto row = call.db.First(
      "SELECT owner, max_players, access, locked, data FROM lobbies WHERE id = $1 AND expires_at > $2", id, call.now);
  Require(row, ErrorCode::NotFound, "That lobby has closed.");
  return {id, row->Text(0), row->Int(1), static_cast<LobbyAccess>(row->Int(2)), row->Int(3) != 0, row->Text(4)};
}

// The table holds a hash of the connection string, so the given string is hashed too and the
// hashes are compared.
std::string LobbyIdOf(Call& call, const std::string& connectionString) {
  const auto row = call.db.First("SELECT id FROM lobbies WHERE connection_hash = $1 AND expires_at > $2",
                                 HashSecret(connectionString), call.now);
  return row ? row->Text(0) : "";
}

// None for a caller who is not a member.
std::optional<std::string> OwnMemberData(Call& call, const std::string& lobby) {
  const auto row = call.db.First("SELECT data FROM lobby_members WHERE player = $1 AND lobby = $2", call.caller, lobby);
  return row ? std::optional(row->Text(0)) : std::nullopt;
}

StoredLobby ReadOwnLobby(Call& call, const std::string& id) {
  StoredLobby lobby = ReadLobby(call, id);
  Require(OwnMemberData(call, id), ErrorCode::Forbidden, "You are not in that lobby.");
  return lobby;
}

void RequireOwner(Call& call, const StoredLobby& lobby) {
  Require(lobby.owner == call.caller, ErrorCode::Forbidden, "Only the lobby's owner may do that.");
}

// A C++ enum can hold a number outside its names, so the range is tested before storing; ReadLobby
// casts the number back without a test.
int64_t CheckedAccess(LobbyAccess access) {
  Require(access >= LobbyAccess::Public && access <= LobbyAccess::Private, ErrorCode::BadRequest, "Unknown access.");
  return static_cast<int64_t>(access);
}

wire::TextTable ParseData(const std::string& stored) { return FromJsonText<wire::TextTable>(stored).value(); }

// A map's merge moves over just the keys that the target lacks, so the changes win: stored a=1,
// b=2 with the change b=3 gives a=1, b=3. A key that the changes omit stays. The limit is tested
// on the merged text, so many small updates cannot add up past it.
std::string Merge(const std::string& stored, wire::TextTable changes) {
  changes.merge(ParseData(stored));
  std::string merged = ToJsonText(changes);
  Require(merged.size() <= limits::kLobbyDataBytes, ErrorCode::TooLarge, "Lobby data has at most 4 KiB.");
  return merged;
}

// A row in lobby_guests overrides the access in both directions: an invited player enters even a
// private lobby, and one with is_welcome 0 is refused even by a public one. Without a row, a
// Friends lobby asks for friendship with the owner, not with some other member.
bool Admits(Call& call, const StoredLobby& lobby) {
  const auto guest =
      call.db.First("SELECT is_welcome FROM lobby_guests WHERE lobby = $1 AND player = $2", lobby.id, call.caller);
  if (guest) return guest->Int(0) != 0;
  return lobby.access == LobbyAccess::Public || (lobby.access == LobbyAccess::Friends && IsFriend(call, lobby.owner));
}

// The latest decision replaces the earlier one, so barring an invited player withdraws the
// invitation, and inviting a barred one lifts the bar.
void SetGuest(Call& call, const std::string& lobby, const std::string& player, bool isWelcome) {
  call.db.Run("INSERT INTO lobby_guests VALUES ($1, $2, $3) ON CONFLICT (lobby, player) DO UPDATE SET is_welcome = $3",
              lobby, player, int64_t{isWelcome});
}

// Former teammates may still write to each other for a while (see the mailbox).
void RememberTeammates(Call& call, const std::string& player, const std::string& teammate) {
  // MayWrite looks for the sender in the player column alone, so the pair is stored both ways
  // round.
  for (const auto& [from, to] : {std::pair(player, teammate), std::pair(teammate, player)}) {
    call.db.Run(
        "INSERT INTO former_teammates VALUES ($1, $2, $3) ON CONFLICT (player, teammate) DO UPDATE SET until = $3",
        from, to, call.now + limits::kTeammateMemory);
  }
}

// The teammates are recorded first, because the query finds them through the membership row that
// the last statement deletes. An owner's departure deletes the lobby instead of passing it on,
// after which ReadLobby answers NotFound to those who remain.
void LeaveAnyLobby(Call& call) {
  for (const Row& row : call.db.Run(
           "SELECT theirs.player FROM lobby_members AS mine JOIN lobby_members AS theirs ON theirs.lobby = mine.lobby "
           "WHERE mine.player = $1 AND theirs.player <> $1",
           call.caller)) {
    RememberTeammates(call, call.caller, row.Text(0));
  }
  call.db.Run("DELETE FROM lobbies WHERE owner = $1", call.caller);
  call.db.Run("DELETE FROM lobby_members WHERE player = $1", call.caller);
}

void TakeSeat(Call& call, const std::string& lobby, const wire::TextTable& data) {
  // One above the highest seat in use, not the member count, so a newcomer sorts last in Members
  // even after others have left: with seats 1, 2 and 4 taken, the next is 5.
  const int64_t seat = call.db.Integer("SELECT MAX(seat) FROM lobby_members WHERE lobby = $1", lobby) + 1;
  call.db.Run("INSERT INTO lobby_members VALUES ($1, $2, $3, $4)", call.caller, lobby, seat, Merge("{}", data));
  call.db.Run("UPDATE lobbies SET expires_at = $2 WHERE id = $1", lobby, call.now + kLobbyLifetime);
}

std::vector<Row> Members(Call& call, const std::string& lobby) {
  return call.db.Run(
      "SELECT player, entity, data FROM lobby_members JOIN accounts ON id = player "
      "WHERE lobby = $1 ORDER BY seat",
      lobby);
}

// The candidates query must yield lobby ids in its first column and leave out expired lobbies,
// since ReadLobby would fail the whole search on one. Admits runs after the query's LIMIT, so the
// list can be shorter than that limit.
wire::LobbyList Summarise(Call& call, const wire::LobbySearch& search, Sql candidates, const auto&... values) {
  Require(search.orderBy == wire::LobbySearch::kFewestMembersFirst, ErrorCode::BadRequest, "Unknown order.");
  wire::LobbyList list;
  for (const Row& row : call.db.Run(candidates, values...)) {
    const StoredLobby lobby = ReadLobby(call, row.Text(0));
    if (!Admits(call, lobby)) continue;
    wire::LobbySummary summary{.lobbyId = lobby.id, .maxPlayers = lobby.maxPlayers};
    for (const Row& member : Members(call, lobby.id)) {
      ++summary.memberCount;
      if (IsFriend(call, member.Text(0))) summary.friends.push_back(PlayerEntity(member.Text(1)));
    }
    list.lobbies.push_back(std::move(summary));
  }
  std::ranges::sort(list.lobbies, {}, &wire::LobbySummary::memberCount);
  return list;
}

}  // namespace

bool IsLobbyOpen(Call& call, const std::string& connectionString) { return !LobbyIdOf(call, connectionString).empty(); }

wire::LobbyAdmission CreateLobby(Call& call, const wire::CreateLobby& request) {
  call.RequireOwn(request.owner.entity);
  Require(request.maxPlayers >= 2 && request.maxPlayers <= limits::kLobbyPlayers, ErrorCode::BadRequest,
          "A lobby holds 2 to 32 players.");
  LeaveAnyLobby(call);
  const wire::LobbyAdmission admission{call.NewId(), call.NewSecret()};
  // With expires_at 0 the lobby counts as closed until TakeSeat, just below, sets the real time.
  call.db.Run(
      "INSERT INTO lobbies (id, connection_hash, owner, max_players, access, expires_at) VALUES ($1, $2, $3, $4, $5, "
      "0)",
      admission.lobbyId, HashSecret(admission.connectionString), call.caller, request.maxPlayers,
      CheckedAccess(request.access));
  TakeSeat(call, admission.lobbyId, request.owner.data);
  return admission;
}

wire::LobbyAdmission JoinLobby(Call& call, const wire::JoinLobby& request) {
  call.RequireOwn(request.member.entity);
  const StoredLobby lobby = ReadLobby(call, LobbyIdOf(call, request.connectionString));
  // A member who joins again gets the same answer without these checks, so a repeated request
  // succeeds even if the lobby has since been locked or filled.
  if (!OwnMemberData(call, lobby.id)) {
    Require(Admits(call, lobby), ErrorCode::Forbidden, "That lobby is not open to you.");
    Require(!lobby.locked, ErrorCode::Conflict, "That lobby is locked.");
    Require(std::ssize(Members(call, lobby.id)) < lobby.maxPlayers, ErrorCode::Conflict, "That lobby is full.");
    // After the checks, so a refused player keeps the present lobby, and before TakeSeat, because
    // it deletes the caller's membership rows whatever the lobby.
    LeaveAnyLobby(call);
    TakeSeat(call, lobby.id, request.member.data);
  }
  return {lobby.id, request.connectionString};
}

wire::Lobby GetLobby(Call& call, const wire::GetLobby& request) {
  const StoredLobby stored = ReadOwnLobby(call, request.lobbyId);
  wire::Lobby lobby{stored.id,         ReadAccount(call, stored.owner).entity,
                    stored.maxPlayers, stored.access,
                    stored.locked,     ParseData(stored.data)};
  for (const Row& member : Members(call, stored.id)) {
    lobby.members.push_back({PlayerEntity(member.Text(1)), ParseData(member.Text(2))});
  }
  return lobby;
}

void LeaveLobby(Call& call, const wire::LeaveLobby& request) {
  call.RequireOwn(request.member);
  // LeaveAnyLobby takes no lobby id, so this test keeps a late request about a former lobby from
  // taking the caller out of the present one. For a non-member nothing happens.
  if (OwnMemberData(call, request.lobbyId)) LeaveAnyLobby(call);
}

void UpdateLobby(Call& call, const wire::UpdateLobby& request) {
  call.RequireOwn(request.member);
  const StoredLobby lobby = ReadOwnLobby(call, request.lobbyId);
  // The optionals are tested for presence, not value: asking for locked = false needs the owner
  // too.
  if (!request.lobbyData.empty() || request.access || request.locked) RequireOwner(call, lobby);
  call.db.Run("UPDATE lobby_members SET data = $2 WHERE player = $1", call.caller,
              Merge(*OwnMemberData(call, lobby.id), request.memberData));
  // Runs even when just the member data changes: absent fields are written back as they were, and
  // the lifetime starts afresh.
  call.db.Run("UPDATE lobbies SET data = $2, access = $3, locked = $4, expires_at = $5 WHERE id = $1", lobby.id,
              Merge(lobby.data, request.lobbyData), CheckedAccess(request.access.value_or(lobby.access)),
              int64_t{request.locked.value_or(lobby.locked)}, call.now + kLobbyLifetime);
}

void InviteToLobby(Call& call, const wire::InviteToLobby& request) {
  call.RequireOwn(request.member);
  const StoredLobby lobby = ReadOwnLobby(call, request.lobbyId);
  const std::string invitee = call.FindPlayer(request.invitee);
  // Only the owner can undo a removal.
  if (call.db.First("SELECT 1 FROM lobby_guests WHERE lobby = $1 AND player = $2 AND is_welcome = 0", lobby.id,
                    invitee)) {
    RequireOwner(call, lobby);
  }
  Require(call.db.Integer("SELECT COUNT(*) FROM lobby_guests WHERE lobby = $1", lobby.id) < limits::kLobbyGuests,
          ErrorCode::Conflict, "Too many players are invited.");
  SetGuest(call, lobby.id, invitee, true);
}

void RemoveLobbyMember(Call& call, const wire::RemoveLobbyMember& request) {
  const StoredLobby lobby = ReadLobby(call, request.lobbyId);
  RequireOwner(call, lobby);
  const std::string player = call.FindPlayer(request.removed);
  Require(player != call.caller, ErrorCode::BadRequest, "The owner cannot be removed.");
  // Deletes and tests membership in one statement: RETURNING yields a row just when one was
  // deleted.
  Require(call.db.First("DELETE FROM lobby_members WHERE player = $1 AND lobby = $2 RETURNING 1", player, lobby.id),
          ErrorCode::NotFound, "That player is not in the lobby.");
  RememberTeammates(call, call.caller, player);
  // Without preventRejoin the guest row stays as it was, so an earlier invitation still admits the
  // player.
  if (request.preventRejoin) SetGuest(call, lobby.id, player, false);
}

// expires_at is the last touch plus a fixed lifetime, so descending order picks the most recently
// used lobbies.
wire::LobbyList FindLobbies(Call& call, const wire::FindLobbies& request) {
  return Summarise(call, request,
                   "SELECT id FROM lobbies WHERE access = 0 AND locked = 0 AND expires_at > $1 "
                   "ORDER BY expires_at DESC LIMIT $2",
                   call.now, limits::kLobbySearchResults);
}

// DISTINCT, because a lobby with two friends in it comes out of the join twice. Access is left to
// Admits, so a friend's private lobby appears if the caller was invited.
wire::LobbyList FindFriendLobbies(Call& call, const wire::FindFriendLobbies& request) {
  return Summarise(call, request,
                   "SELECT DISTINCT id FROM friends JOIN lobby_members ON lobby_members.player = friend "
                   "JOIN lobbies ON id = lobby WHERE friends.player = $1 AND locked = 0 AND expires_at > $2 LIMIT $3",
                   call.caller, call.now, limits::kLobbySearchResults);
}

}  // namespace tovake::service
