/*
 * Checks how parties are packed into matches, and then how a match or a room lives and ends on the
 * running service. Pack drives the matchmaker alone and writes its matches as text, so packing is
 * tested without a server or a clock. The Matches tests go through local: players open tickets,
 * Advance moves the time, a heartbeat brings the server its orders, and the server opens the
 * session. Only then can players enter and have their tokens redeemed.
 */
#include "service/matchmaker.h"
#include "service_test.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Parties are named a, b, c... in the order of their arrival, of which the first `overdue` have run out of patience.
std::string Pack(const std::vector<int>& sizes, int overdue) {
  service::Matchmaker matchmaker;
  // The index serves both as the party's letter and as its time of arrival, so sizes {2, 3} become
  // a at time 0 and b at time 1.
  for (int index = 0; const int size : sizes) {
    matchmaker.Add({std::string(1, static_cast<char>('a' + index)), size, index});
    ++index;
  }
  std::string matches;
  // Parties that arrived at or before this time count as overdue. With overdue 0 it is -1, before
  // the first arrival, so none does.
  while (const auto lineUp = matchmaker.TakeMatch(overdue - 1)) {
    for (const service::Team& team : *lineUp) {
      for (const service::Party& party : team) matches += party.ticketId;
      // Comparing addresses finds the first team, which ends in a dash; the second ends in a
      // space. An empty second team leaves "a- ".
      matches += &team == &lineUp->front() ? "-" : " ";
    }
  }
  return matches;
}

TEST(Matchmaker, FillsMatchesWithoutSplittingOrStarvingAParty) {
  EXPECT_EQ(Pack({1, 1, 1, 1, 1}, 0), "");
  EXPECT_EQ(Pack({1, 1, 1, 1, 1, 1, 1}, 0), "abc-def ");
  EXPECT_EQ(Pack({2, 2, 2}, 0), "");
  // The pair has no single player to fill its team, so the two full parties behind it go first.
  // Once the pair is overdue, as in the same sizes below, it gets a place and c waits instead.
  EXPECT_EQ(Pack({2, 3, 3}, 0), "b-c ");
  EXPECT_EQ(Pack({2, 2, 1, 1}, 0), "ac-bd ");
  EXPECT_EQ(Pack({1}, 1), "a- ");
  EXPECT_EQ(Pack({1, 1, 1, 1}, 1), "ab-cd ");
  EXPECT_EQ(Pack({2, 3, 3}, 1), "b-a ");
  // Six players, but pairs cannot share a team of three without a split, so the overdue ones leave
  // two matches with empty places.
  EXPECT_EQ(Pack({2, 2, 2}, 3), "a-b c- ");
}

SERVICE_SUITE(Matches);

TEST_P(Matches, APartyIsMatchedOnOneTeamOnceAllHaveJoined) {
  const Caller server = local->StartServer();
  const std::string party = Search({ann, bob}, 1);
  // Six seconds would use up the patience of a full party, and a server stands by, yet nothing is
  // matched until bob joins.
  local->Advance(6);
  EXPECT_EQ(Poll(ann, party).status, "WaitingForPlayers");
  local->Call(bob, wire::JoinTicket{kQueue, party, {bob.entity, Json::Object({{"DisplayName", "Bob"}})}});
  const std::string solo = Search({cat});
  local->Advance(4);
  EXPECT_EQ(Poll(bob, party).status, "WaitingForMatch");
  local->Call(server, wire::ServerHeartbeat{true});
  // Together with the four seconds above this passes five, so the three are matched without
  // filling both teams.
  local->Advance(1.2);

  const std::string matchId = Poll(ann, party).matchId;
  EXPECT_EQ(Poll(cat, solo).matchId, matchId);
  const auto members = local->Call(cat, wire::GetMatch{kQueue, matchId}).members;
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].teamId + members[1].teamId + members[2].teamId, "team1team1team2");
  EXPECT_EQ(members[1].attributes["DisplayName"], Json("Bob"));
  const wire::ServerOrders orders = local->Call(server, wire::ServerHeartbeat{true});
  EXPECT_EQ(orders.sessionId, matchId);
  EXPECT_THAT(orders.initialPlayers, UnorderedElementsAre(ann.id, bob.id, cat.id));
}

TEST_P(Matches, EveryTicketEnds) {
  local->Call(ann, wire::CancelAllTickets{kQueue});
  const std::string replaced = Search({ann});
  const std::string cancelled = Search({ann, bob});
  EXPECT_EQ(Poll(ann, replaced).status, "Canceled");
  local->Call(bob, wire::CancelAllTickets{kQueue});
  EXPECT_EQ(Poll(ann, cancelled).status, "Canceled");
  EXPECT_EQ(local->Status(bob, wire::JoinTicket{kQueue, cancelled, {bob.entity}}), 409);

  local->StartServer();  // which falls silent before it is needed
  // Nobody polls this ticket until second 24, and by then it has been given up. The other is
  // polled every six seconds and lasts until 19 * 6 + 6 = 120.
  const std::string abandoned = Search({bob});
  const std::string patient = Search({cat});
  for (int seconds = 6; seconds < 120; seconds += 6) {
    local->Advance(6);
    EXPECT_EQ(Poll(cat, patient).status, "WaitingForMatch");
    if (seconds == 24) {
      EXPECT_EQ(Poll(bob, abandoned).status, "Canceled");
    }
  }
  local->Advance(6);
  EXPECT_EQ(Poll(cat, patient).status, "Canceled");
}

TEST_P(Matches, OnlyItsServerHostsAMatchAndOnlyItsMembersJoin) {
  const std::string ticket = Search({ann, bob});
  local->Advance(5);
  const Caller server = local->StartServer();
  const Caller otherServer = local->StartServer();
  // By reporting false this server stands aside, so the match goes to the other one.
  local->Call(otherServer, wire::ServerHeartbeat{false});
  local->Advance(0.2);
  const wire::EnterSession enter{Poll(ann, ticket).matchId, true, true, {"", 4000, "key"}};

  EXPECT_EQ(local->Status(ann, enter), 404);
  EXPECT_EQ(local->Status(otherServer, enter), 403);
  EXPECT_TRUE(local->Call(server, enter).isHost);
  EXPECT_EQ(local->Status(cat, enter), 403);
  const wire::SessionEntry entry = local->Call(ann, enter);
  EXPECT_EQ(ToJsonText(entry.host), R"({"address":"127.0.0.1","port":4000,"hostKey":"key"})");

  const wire::HostUpdatePlayerData writeLog{ann.id, {{"BattleLogs", "won"}}};
  // The server may write for ann only after it has redeemed her token, and a token works once.
  EXPECT_EQ(local->Status(server, writeLog), 403);
  EXPECT_EQ(local->Call(server, wire::RedeemJoinToken{enter.name, entry.joinToken}).playerId, ann.id);
  EXPECT_EQ(local->Status(server, wire::RedeemJoinToken{enter.name, entry.joinToken}), 403);
  local->Call(server, writeLog);
  EXPECT_EQ(local->Call(cat, wire::GetPlayerData{{}, ann.id}).data["BattleLogs"], "won");
  EXPECT_EQ(local->Status(server, wire::HostUpdatePlayerData{ann.id, {{"VictoryCount", "9"}}}), 403);
  EXPECT_EQ(local->Status(server, wire::HostGetPlayerData{ann.id, {"VictoryCount"}}), 403);
  EXPECT_EQ(local->Status(server, wire::HostGetPlayerData{bob.id, {"BattleLogs"}}), 403);
  // Which heroes its players may play, it may read of them alone, and never write.
  local->Call(ann, wire::UpdatePlayerData{{{"UnlockedCharacterIds", "Lycan"}}, true});
  local->Call(bob, wire::UpdatePlayerData{{{"UnlockedCharacterIds", "Giant"}}, true});
  EXPECT_EQ(local->Call(server, wire::HostGetPlayerData{ann.id, {"UnlockedCharacterIds"}}).data,
            (wire::TextTable{{"UnlockedCharacterIds", "Lycan"}}));
  EXPECT_EQ(local->Status(server, wire::HostGetPlayerData{bob.id, {"UnlockedCharacterIds"}}), 403);
  EXPECT_EQ(local->Status(server, wire::HostUpdatePlayerData{ann.id, {{"UnlockedCharacterIds", "Giant"}}}), 403);
  EXPECT_EQ(local->Call(server, wire::HostGetPlayerData{ann.id, {}}).data.size(), 1u) << "the battle log alone";

  const std::string staleToken = local->Call(bob, enter).joinToken;
  local->Advance(61);
  EXPECT_EQ(local->Status(bob, enter), 404);  // the server has gone silent
  EXPECT_EQ(local->Status(server, wire::RedeemJoinToken{enter.name, staleToken}), 403);
  EXPECT_FALSE(local->Call(server, wire::ServerHeartbeat{true}).shouldEnd);
}

TEST_P(Matches, ARoomsNameIsFreeAgainOnceItsHostLeavesOrFallsSilent) {
  const wire::EnterSession enter{"123456", true, true, {"", 4000}};
  EXPECT_EQ(local->Status(ann, wire::EnterSession{"123456", false, true}), 404);
  EXPECT_TRUE(local->Call(ann, enter).isHost);
  EXPECT_EQ(local->Status(bob, wire::EnterSession{"123456", true, false, {"", 4000}}), 409);
  // bob is not the host, so his release does nothing: he can still join ann's room below.
  local->Call(bob, wire::ReleaseSession{{"123456"}});
  local->Advance(10);
  local->Call(ann, wire::KeepSession{{"123456"}});
  local->Advance(10);
  local->Call(ann, wire::RedeemJoinToken{"123456", local->Call(bob, enter).joinToken});
  EXPECT_EQ(local->Status(ann, wire::HostGetPlayerData{ann.id, {"BattleLogs"}}), 200);

  // The last KeepSession was 20 seconds ago, and redeeming a token did not renew the room. Ten
  // seconds of silence were still allowed above.
  local->Advance(10);
  EXPECT_TRUE(local->Call(cat, enter).isHost);
  // bob came to ann's room, and a new room under the same name does not inherit him.
  EXPECT_EQ(local->Status(cat, wire::HostGetPlayerData{bob.id, {"BattleLogs"}}), 403);
  local->Call(cat, wire::ReleaseSession{{"123456"}});
  EXPECT_TRUE(local->Call(bob, enter).isHost);
}

}  // namespace
}  // namespace tovake
