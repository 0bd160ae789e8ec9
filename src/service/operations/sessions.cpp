// The session directory. A match's name is kept for its server and its members; any other name is first come, first
// served, which is how private rooms work.
#include "service/guard/limits.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr int64_t kSilentAfter = 15 * kSecond;
constexpr int64_t kTokenLifetime = 30 * kSecond;
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxEndpointBytes = 255;

bool IsMatch(const std::string& name) { return name.starts_with(kMatchPrefix); }

bool CallerIsPlayer(Call& call) {
  return call.db.First("SELECT 1 FROM accounts WHERE id = $1", call.caller).has_value();
}

void AddPlayer(Call& call, const std::string& name, const std::string& player) {
  call.db.Run("INSERT INTO session_players VALUES ($1, $2) ON CONFLICT DO NOTHING", name, player);
}

void RequireHost(Call& call, const std::string& name) {
  Require(call.db.First("SELECT 1 FROM sessions WHERE name = $1 AND host = $2", name, call.caller),
          ErrorCode::Forbidden, "You do not host that session.");
}

// A player is reached where its request came from, so that nobody can send joiners elsewhere. A match server, admitted
// by its key, may name its public address, since it may talk to the service from inside its own network.
wire::SessionEntry Host(Call& call, const std::string& name, wire::SessionEndpoint self) {
  if (self.address.empty() || CallerIsPlayer(call)) self.address = call.peerAddress;
  Require(self.port != 0 && self.address.size() <= kMaxEndpointBytes && self.hostKey.size() <= kMaxEndpointBytes,
          ErrorCode::BadRequest, "A host needs a valid address, port and key.");
  call.db.Run("DELETE FROM sessions WHERE name = $1 OR host = $2", name, call.caller);
  call.db.Run("INSERT INTO sessions VALUES ($1, $2, $3, $4, $5, $6)", name, call.caller, self.address,
              int64_t{self.port}, self.hostKey, call.now);
  if (CallerIsPlayer(call)) AddPlayer(call, name, call.caller);
  return {.isHost = true, .host = self};
}

wire::SessionEntry Join(Call& call, const std::string& name, const wire::SessionEndpoint& host) {
  Require(CallerIsPlayer(call), ErrorCode::Forbidden, "Only players join sessions.");
  const std::string token = call.NewSecret();
  call.db.Run(
      "INSERT INTO join_tokens VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (session, player) DO UPDATE SET hash = $3, expires_at = $4",
      name, call.caller, HashSecret(token), call.now + kTokenLifetime);
  return {.host = host, .joinToken = token};
}

}  // namespace

wire::SessionEntry EnterSession(Call& call, const wire::EnterSession& request) {
  const std::string& name = request.name;
  Require(!name.empty() && name.size() <= kMaxNameBytes, ErrorCode::BadRequest, "A session's name has 1 to 64 bytes.");
  const bool nameIsOpenToCaller =
      !IsMatch(name) || call.db.First("SELECT 1 FROM servers WHERE id = $1 AND match_id = $2", call.caller, name);
  Require(nameIsOpenToCaller || Contains(MatchMembers(call, name), call.caller), ErrorCode::Forbidden,
          "You are not in that match.");
  // Whether a room is there, or its code free, is worth a guess: only a handful are needed to join one.
  if (!IsMatch(name) && CallerIsPlayer(call)) {
    constexpr const char* kTooMany = "Too many rooms tried. Wait a minute, and check the code.";
    call.Spend(limits::kRoomEntriesPerAccount, call.caller, kTooMany);
    call.Spend(limits::kRoomEntriesPerAddress, call.peerAddress, kTooMany);
  }

  const auto live = call.db.First("SELECT address, port, host_key FROM sessions WHERE name = $1 AND seen_at > $2", name,
                                  call.now - kSilentAfter);
  if (live) {
    Require(request.mayJoin, ErrorCode::Conflict, "A session of that name is running.");
    return Join(call, name, {live->Text(0), static_cast<uint16_t>(live->Int(1)), live->Text(2)});
  }
  Require(request.mayHost && nameIsOpenToCaller, ErrorCode::NotFound, "No session of that name is running.");
  return Host(call, name, request.self);
}

wire::Joiner RedeemJoinToken(Call& call, const wire::RedeemJoinToken& request) {
  RequireHost(call, request.name);
  const auto token =
      call.db.First("DELETE FROM join_tokens WHERE session = $1 AND hash = $2 AND expires_at > $3 RETURNING player",
                    request.name, HashSecret(request.joinToken), call.now);
  Require(token, ErrorCode::Forbidden, "That join token is not valid.");
  AddPlayer(call, request.name, token->Text(0));
  if (IsMatch(request.name)) NoteArrival(call, request.name, token->Text(0));
  return {token->Text(0)};
}

void KeepSession(Call& call, const wire::KeepSession& request) {
  RequireHost(call, request.name);
  call.db.Run("UPDATE sessions SET seen_at = $2 WHERE name = $1", request.name, call.now);
}

void ReleaseSession(Call& call, const wire::ReleaseSession& request) {
  call.db.Run("DELETE FROM sessions WHERE name = $1 AND host = $2", request.name, call.caller);
}

}  // namespace tovake::service
