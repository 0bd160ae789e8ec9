#include "platform/text/strings.h"
#include "service/guard/limits.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr int64_t kMailLifetime = 10 * kMinute;
constexpr std::string_view kTeamInvite = "1";

// Players write to their friends, and a team's members to each other, also for a while after leaving the team: a
// member who leaves, or a host who dismisses the team, says so after leaving the lobby, and after a match the host
// invites the former team into a new one.
bool MayWrite(Call& call, const std::string& receiver) {
  return receiver == call.caller || IsFriend(call, receiver) ||
         call.db.First(
             "SELECT 1 FROM lobby_members AS mine JOIN lobby_members AS theirs ON theirs.lobby = mine.lobby "
             "WHERE mine.player = $1 AND theirs.player = $2",
             call.caller, receiver) ||
         call.db.First("SELECT 1 FROM former_teammates WHERE player = $1 AND teammate = $2 AND until > $3", call.caller,
                       receiver, call.now);
}

// A full mailbox loses its oldest message, and so does one sender's share of it: team messages carry the whole
// state, so the newest matters most.
void Deliver(Call& call, const std::string& receiver, const std::string& type, const std::string& content) {
  const int64_t number = call.db.Integer("SELECT MAX(number) FROM mail WHERE receiver = $1", receiver) + 1;
  call.db.Run("INSERT INTO mail VALUES ($1, $2, $3, $4, $5, $6)", receiver, number, call.caller, type, content,
              call.now + kMailLifetime);
  call.db.Run(
      "DELETE FROM mail WHERE receiver = $1 AND sender = $2 AND number <= (SELECT number FROM mail "
      "WHERE receiver = $1 AND sender = $2 ORDER BY number DESC LIMIT 1 OFFSET $3)",
      receiver, call.caller, int64_t{limits::kMailWaitingPerSender});
  call.db.Run(
      "DELETE FROM mail WHERE receiver = $1 AND number <= (SELECT number FROM mail "
      "WHERE receiver = $1 ORDER BY number DESC LIMIT 1 OFFSET $2)",
      receiver, int64_t{limits::kMailboxSize});
}

}  // namespace

Json AddMessage(Call& call, const Json& arguments) {
  const std::string type = TextArgument(arguments, "MessageType");
  const std::string content = TextArgument(arguments, "Content");
  const std::vector<std::string> named = Split(TextArgument(arguments, "FriendBackendId"), '|');
  Require(type.size() <= limits::kMailTypeBytes && content.size() <= limits::kMailContentBytes, ErrorCode::TooLarge,
          "The message is too long.");
  Require(named.size() <= limits::kMailReceivers, ErrorCode::BadRequest, "A message has at most 8 receivers.");

  std::set<std::string> receivers;
  for (const std::string& id : named) receivers.insert(call.FindPlayer(id));
  for (const std::string& receiver : receivers) {
    Require(MayWrite(call, receiver), ErrorCode::Forbidden, "You can write only to your friends and your team.");
  }
  for (const std::string& receiver : receivers) Deliver(call, receiver, type, content);
  return {};
}

Json GetMessages(Call& call, const Json&) {
  const std::vector<Row> rows = call.db.Run(
      "SELECT sender, type, content, expires_at FROM mail WHERE receiver = $1 ORDER BY number", call.caller);
  // Nearly every poll finds nothing, and must not queue up with the writers.
  if (!rows.empty()) call.db.Run("DELETE FROM mail WHERE receiver = $1", call.caller);

  Json::Array messages;
  for (const Row& row : rows) {
    if (row.Integer(3) <= call.now || (row.Text(1) == kTeamInvite && !IsLobbyOpen(call, row.Text(2)))) continue;
    messages.push_back(Json::Object({{"SenderId", row.Text(0)}, {"Type", row.Text(1)}, {"Content", row.Text(2)}}));
  }
  return messages;
}

}  // namespace tovake::service
