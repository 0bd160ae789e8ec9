// Match servers pull their work: one registers, reports that it is ready, is given a match, plays it and exits.
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr int64_t kSeenPrecision = 1500;  // spares most heartbeats a write

bool IsKey(const std::string& key, const std::string& offered) { return !key.empty() && SecretsMatch(key, offered); }

// Tells this instance's children from those of others that share the database.
std::string InstanceName(Call& call) {
  return call.settings.instance.empty() ? HashSecret(call.settings.childrenKey) : call.settings.instance;
}

}  // namespace

wire::ServerRegistration RegisterServer(Call& call, const wire::RegisterServer& request) {
  const bool isChild = IsKey(call.settings.childrenKey, request.serverKey);
  Require(isChild || IsKey(call.settings.serverKey, request.serverKey), ErrorCode::InvalidCredentials,
          "Wrong server key.");
  const std::string instance = isChild ? InstanceName(call) : "";
  // The system has given a dead child's process id to a new one. One that was given a match keeps its row, so that
  // its reports can still be sent for it.
  if (isChild) {
    call.db.Run("DELETE FROM servers WHERE instance = $1 AND process = $2 AND match_id = ''", instance,
                request.processId);
    call.db.Run("UPDATE servers SET process = 0 WHERE instance = $1 AND process = $2", instance, request.processId);
  }

  const wire::ServerRegistration registration{"server-" + call.NewId(), call.NewSecret()};
  call.db.Run("INSERT INTO servers (id, ticket_hash, instance, process, seen_at) VALUES ($1, $2, $3, $4, $5)",
              registration.serverId, HashSecret(registration.sessionTicket), instance, request.processId, call.now);
  return registration;
}

wire::ServerOrders ServerHeartbeat(Call& call, const wire::ServerHeartbeat& request) {
  const Row server =
      call.db.First("SELECT match_id, assigned_at, is_ready, seen_at FROM servers WHERE id = $1", call.caller).value();
  if (server.Int(2) != request.isReady || call.now - server.Integer(3) >= kSeenPrecision) {
    call.db.Run("UPDATE servers SET is_ready = $2, seen_at = $3 WHERE id = $1", call.caller, int64_t{request.isReady},
                call.now);
  }
  const std::string& matchId = server.Text(0);
  if (matchId.empty()) return {};

  const int64_t age = call.now - server.Integer(1);
  // A released session has lost its list of players, and its server is about to exit anyway.
  const bool isDeserted =
      age > kPatienceForPlayers && !call.db.First("SELECT 1 FROM session_players WHERE session = $1 LIMIT 1", matchId);
  return {matchId, MatchMembers(call, matchId), isDeserted || age > kLongestMatch};
}

std::optional<std::string> AllocateMatch(Call& call) {
  const auto server = call.db.First(
      "SELECT id FROM servers WHERE match_id = '' AND is_ready = 1 AND seen_at > $1 ORDER BY seen_at DESC, id LIMIT 1",
      call.now - kServerSilentAfter);
  if (!server) return std::nullopt;
  std::string matchId = std::string(kMatchPrefix) + call.NewId();
  call.db.Run("UPDATE servers SET match_id = $2, assigned_at = $3 WHERE id = $1", server->Text(0), matchId, call.now);
  return matchId;
}

// Those that an earlier run of this instance left standing by cannot register again with its key, so they end.
void ForgetIdleChildren(Call& call) {
  call.db.Run("DELETE FROM servers WHERE instance = $1 AND match_id = ''", InstanceName(call));
}

std::set<int> FindBusyChildren(Call& call, bool onlyPlaying) {
  std::set<int> processes;
  for (const Row& row :
       call.db.Run("SELECT process FROM servers WHERE instance = $1 AND match_id <> '' AND ($2 = 0 OR NOT EXISTS "
                   "(SELECT 1 FROM match_players WHERE match_players.match_id = servers.match_id AND result <> -1))",
                   InstanceName(call), int64_t{onlyPlaying})) {
    processes.insert(row.Int(0));
  }
  return processes;
}

}  // namespace tovake::service
