/*
 * Plays out friendships, mail and lobbies between three players and checks what each of them sees
 * afterwards. Within a test the calls build on one another, so an expectation often rests on
 * several earlier steps and their order matters. Refusals are checked by their HTTP status, and
 * often by what the other players can still read.
 */
#include "platform/text/strings.h"
#include "service_test.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the order of the rows, which the tests of requests and mail compare.
std::vector<std::string> Column(const Json& rows, const char* name) {
  std::vector<std::string> column;
  for (const Json& row : rows.AsArray()) column.push_back(row[name].AsString());
  return column;
}

SERVICE_SUITE(Social);

TEST_P(Social, FriendshipTakesBothAndEndsForBoth) {
  const auto requestsTo = [&](const Caller& player) {
    return Column(local->Run(player, "GetFriendRequest")["PendingList"], "PlayerId");
  };
  const auto friendCount = [&](const Caller& player) { return local->Call(player, wire::GetFriends{}).friends.size(); };

  // An id is accepted with a space before it and in lower case. The next line repeats the request,
  // yet bob's list shows ann once.
  local->Run(ann, "AddFriend", {{"FriendBackendId", " " + ToLower(bob.id)}});
  local->Run(ann, "AddFriend", {{"FriendBackendId", bob.id}});
  // Makes cat's request later than ann's, so that the order expected in bob's list is settled.
  local->Advance(1);
  local->Run(cat, "AddFriend", {{"FriendBackendId", bob.id}});
  EXPECT_THAT(requestsTo(bob), ElementsAre(ann.id, cat.id));
  EXPECT_THAT(requestsTo(ann), IsEmpty());
  EXPECT_EQ(friendCount(ann), 0u);

  // Asking someone who has already asked accepts their request: both now count one friend, and the
  // request leaves bob's list.
  local->Run(bob, "AddFriend", {{"FriendBackendId", ann.id}});
  local->Run(bob, "RemoveFriendRequest", {{"FriendBackendId", cat.id}});
  EXPECT_THAT(requestsTo(bob), IsEmpty());
  EXPECT_THAT((std::vector{friendCount(ann), friendCount(bob), friendCount(cat)}), ElementsAre(1, 1, 0));
  // The answer is 409 for someone who is a friend already, 400 for oneself and 404 for an id that
  // nobody has.
  EXPECT_EQ(FunctionStatus(ann, "AddFriend", {{"FriendBackendId", bob.id}}), 409);
  EXPECT_EQ(FunctionStatus(ann, "AddFriend", {{"FriendBackendId", ann.id}}), 400);
  EXPECT_EQ(FunctionStatus(ann, "AddFriend", {{"FriendBackendId", "NOBODY"}}), 404);

  local->Run(ann, "RemoveFriend", {{"FriendBackendId", bob.id}});
  EXPECT_EQ(friendCount(ann) + friendCount(bob), 0u);
}

TEST_P(Social, MailArrivesOnceAndInOrder) {
  local->MakeFriends(ann, bob);
  local->MakeFriends(ann, cat);
  local->MakeFriends(cat, bob);
  // Bob is named twice but gets the message once.
  local->Run(ann, "AddMessage", Mail(bob.id + "|" + cat.id + "|" + bob.id, "first"));
  local->Run(cat, "AddMessage", Mail(bob.id, ""));
  // One unknown recipient refuses the whole message, so bob, though named first, does not find it
  // in his mail below.
  EXPECT_EQ(FunctionStatus(ann, "AddMessage", Mail(bob.id + "|NOBODY", "to none")), 404);

  const Json mail = local->Run(bob, "GetMessages");
  EXPECT_THAT(Column(mail, "Content"), ElementsAre("first", ""));
  EXPECT_THAT(Column(mail, "SenderId"), ElementsAre(ann.id, cat.id));
  // Reading mail also takes it away.
  EXPECT_EQ(local->Run(bob, "GetMessages").Dump(), "[]");
  EXPECT_THAT(Column(local->Run(cat, "GetMessages"), "Content"), ElementsAre("first"));
}

TEST_P(Social, MailThatIsOldOrCrowdedOutOrInvitesToNothingIsDropped) {
  local->MakeFriends(ann, bob);
  local->MakeFriends(cat, bob);
  local->Run(ann, "AddMessage", Mail(bob.id, "old"));
  local->now += 600'000;
  const auto closed = local->Call(ann, wire::CreateLobby{{ann.entity}, 3});
  local->Run(ann, "AddMessage", Mail(bob.id, closed.connectionString, "1"));
  // Ann was alone in her first lobby, and it does not outlive her creating this one. The
  // invitation to it is therefore dropped, and bob gets only the one that still leads somewhere.
  const auto open = local->Call(ann, wire::CreateLobby{{ann.entity}, 3});
  local->Run(ann, "AddMessage", Mail(bob.id, open.connectionString, "1"));
  EXPECT_THAT(Column(local->Run(bob, "GetMessages"), "Content"), ElementsAre(open.connectionString));

  // One sender crowds out only its own older mail.
  local->Run(cat, "AddMessage", Mail(bob.id, "from cat"));
  // Bob's mail was emptied by the read above. Of ann's 70 messages the newest 16 are kept, 55 to
  // 70, which with the one from cat makes 17.
  for (int number = 1; number <= 70; ++number) local->Run(ann, "AddMessage", Mail(bob.id, std::to_string(number)));
  const auto kept = Column(local->Run(bob, "GetMessages"), "Content");
  ASSERT_EQ(kept.size(), 17u);
  EXPECT_EQ(std::tuple(kept[0], kept[1], kept.back()), std::tuple("from cat", "55", "70"));
}

TEST_P(Social, ALobbyAdmitsUntilFullOrLockedAndSurvivesBeingAbandoned) {
  const auto join = [&](const Caller& player, const wire::LobbyAdmission& lobby) {
    return local->Status(player, wire::JoinLobby{lobby.connectionString, {player.entity, {{"IsReady", "0"}}}});
  };
  const auto first = local->Call(ann, wire::CreateLobby{{ann.entity}, 2});
  // The lobby's id does not admit anyone; joining takes the connection string.
  EXPECT_EQ(join(bob, {.connectionString = first.lobbyId}), 404);
  EXPECT_EQ(join(bob, first), 200);
  // Joining again succeeds without taking another seat. Ann and bob fill the two seats, so cat is
  // then refused.
  EXPECT_EQ(join(bob, first), 200);
  EXPECT_EQ(join(cat, first), 409);

  const auto second = local->Call(cat, wire::CreateLobby{{cat.entity}, 3});
  // Joining a second lobby takes bob out of the first, where ann is then the one member left.
  EXPECT_EQ(join(bob, second), 200);
  EXPECT_EQ(local->Call(ann, wire::GetLobby{first.lobbyId}).members.size(), 1u);
  // Bob is out of this lobby already, and leaving it again does not cost him his place in the
  // second, where his update still lands.
  local->Call(bob, wire::LeaveLobby{first.lobbyId, bob.entity});
  local->Call(bob, wire::UpdateLobby{second.lobbyId, bob.entity, {{"IsReady", "1"}}});
  // The last argument locks the lobby, so ann is refused below although one of its three seats is
  // free.
  local->Call(cat, wire::UpdateLobby{second.lobbyId, cat.entity, {}, {{"ticketId", "t"}}, {}, true});
  const wire::Lobby read = local->Call(bob, wire::GetLobby{second.lobbyId});
  EXPECT_EQ(read.members.at(1).data.at("IsReady") + read.data.at("ticketId"), "1t");
  EXPECT_EQ(join(ann, second), 409);

  // The lobby ends when its creator leaves, even for bob, who is still in it.
  local->Call(cat, wire::LeaveLobby{second.lobbyId, cat.entity});
  EXPECT_EQ(local->Status(bob, wire::GetLobby{second.lobbyId}), 404);
  local->Advance(3 * 3600);
  EXPECT_EQ(join(cat, first), 404);
  // Leaving a lobby that can no longer be joined still succeeds.
  EXPECT_EQ(local->Status(ann, wire::LeaveLobby{first.lobbyId, ann.entity}), 200);
}

TEST_P(Social, AccessInvitesAndRemovalDecideWhoFindsAndJoinsALobby) {
  local->MakeFriends(ann, bob);
  const auto lobby = local->Call(ann, wire::CreateLobby{{ann.entity}, 3, wire::LobbyAccess::Friends});
  // The same request is sent three times, so its answers of 403, 200 and 403 differ only through
  // what ann does in between.
  const wire::JoinLobby catJoins{lobby.connectionString, {cat.entity}};
  EXPECT_THAT(local->Call(cat, wire::FindLobbies{}).lobbies, IsEmpty());
  EXPECT_THAT(local->Call(bob, wire::FindFriendLobbies{}).lobbies.at(0).friends, ElementsAre(ann.entity));
  EXPECT_EQ(local->Status(cat, catJoins), 403);

  local->Call(ann, wire::InviteToLobby{lobby.lobbyId, ann.entity, cat.entity});
  EXPECT_EQ(local->Status(cat, catJoins), 200);
  // The last argument keeps cat from coming back, and this holds even after the next call opens
  // the lobby to everyone.
  local->Call(ann, wire::RemoveLobbyMember{lobby.lobbyId, cat.entity, true});
  local->Call(ann, wire::UpdateLobby{lobby.lobbyId, ann.entity, {}, {}, wire::LobbyAccess::Public});
  EXPECT_EQ(local->Status(cat, catJoins), 403);
  EXPECT_EQ(local->Call(bob, wire::FindLobbies{}).lobbies.at(0).memberCount, 1);
}

}  // namespace
}  // namespace tovake
