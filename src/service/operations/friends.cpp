/*
 * Keeps friendships and the requests that lead to them. A friendship is two rows in `friends`, one
 * for each direction, which AddFriend writes and RemoveFriend deletes together; IsFriend can
 * therefore look at the caller's row alone. A request is one row from sender to receiver, and it
 * is accepted when the receiver calls AddFriend for its sender.
 */
#include "service/guard/limits.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

std::string OtherPlayer(Call& call, const Json& arguments) {
  return call.FindPlayer(TextArgument(arguments, "FriendBackendId"));
}

// Whether there was one.
bool TakeRequestFrom(Call& call, const std::string& sender) {
  // RETURNING gives a row for what was deleted, so one statement both checks for the request and
  // removes it.
  return !call.db
              .Run("DELETE FROM friend_requests WHERE receiver = $1 AND sender = $2 RETURNING 1", call.caller, sender)
              .empty();
}

void Befriend(Call& call, const std::string& player, const std::string& other) {
  // Writes one direction only, so callers need it twice. A full list on either side throws, which
  // also undoes the first direction and brings the taken request back.
  Require(call.db.Integer("SELECT COUNT(*) FROM friends WHERE player = $1", player) < limits::kFriends,
          ErrorCode::Conflict, "The friends list is full.");
  call.db.Run("INSERT INTO friends VALUES ($1, $2, $3)", player, other, call.now);
}

}  // namespace

bool IsFriend(Call& call, const std::string& player) {
  return call.db.First("SELECT 1 FROM friends WHERE player = $1 AND friend = $2", call.caller, player).has_value();
}

wire::FriendList GetFriends(Call& call, const wire::GetFriends&) {
  wire::FriendList list;
  for (const Row& row :
       call.db.Run("SELECT friend FROM friends WHERE player = $1 ORDER BY since, friend", call.caller)) {
    list.friends.push_back(ReadAccount(call, row.Text(0)));
  }
  return list;
}

Json GetFriendRequest(Call& call, const Json&) {
  Json::Array pending;
  for (const Row& row :
       call.db.Run("SELECT sender FROM friend_requests WHERE receiver = $1 ORDER BY sent_at, sender", call.caller)) {
    const wire::AccountInfo sender = ReadAccount(call, row.Text(0));
    pending.push_back(Json::Object(
        {{"PlayerId", sender.playerId}, {"DisplayName", sender.displayName}, {"AvatarUrl", sender.avatarUrl}}));
  }
  return Json::Object({{"PendingList", pending}});
}

Json AddFriend(Call& call, const Json& arguments) {
  const std::string other = OtherPlayer(call, arguments);
  Require(other != call.caller, ErrorCode::BadRequest, "You cannot befriend yourself.");
  Require(!IsFriend(call, other), ErrorCode::Conflict, "You are friends already.");
  // If the other player has already asked, adding them back accepts: A asks B, then B adds A, and
  // both are friends with no request left.
  if (TakeRequestFrom(call, other)) {
    Befriend(call, call.caller, other);
    Befriend(call, other, call.caller);
    return {};
  }
  // Accounts cost nothing, so what one network may have waiting at a player is limited, not what one account may.
  const std::string source = HashSecret(call.peerAddress);
  // The caller's own request is left out, so that sending it again is not refused on its own
  // account; the insert below then does nothing.
  Require(call.db.Integer("SELECT COUNT(*) FROM friend_requests WHERE receiver = $1 AND source = $2 AND sender <> $3",
                          other, source, call.caller) < limits::kRequestsWaitingPerAddress,
          ErrorCode::TooManyAttempts, "That player has enough requests from your network waiting.");
  call.db.Run(
      "INSERT INTO friend_requests (receiver, sender, sent_at, source) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
      other, call.caller, call.now, source);
  // Counted after the insert, hence <=: the new row may be the last that fits. One too many
  // throws, and the insert is undone.
  Require(call.db.Integer("SELECT COUNT(*) FROM friend_requests WHERE receiver = $1", other) <=
              limits::kFriendRequestsWaiting,
          ErrorCode::Conflict, "That player has too many requests waiting.");
  return {};
}

Json RemoveFriend(Call& call, const Json& arguments) {
  // Both directions go in one statement. Removing someone who is no friend succeeds and changes
  // nothing.
  call.db.Run("DELETE FROM friends WHERE (player = $1 AND friend = $2) OR (player = $2 AND friend = $1)", call.caller,
              OtherPlayer(call, arguments));
  return {};
}

Json RemoveFriendRequest(Call& call, const Json& arguments) {
  // The answer is ignored, so declining a request that is already gone succeeds too.
  TakeRequestFrom(call, OtherPlayer(call, arguments));
  return {};
}

}  // namespace tovake::service
