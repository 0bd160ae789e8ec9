// Attacks on the service by players with free accounts, each beside an honest player whom it must not touch.
#include <fmt/core.h>

#include "no_show_drill.h"
#include "platform/online/wire/lobbies.h"
#include "service_test.h"

namespace tovake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The helpers send the address with the request, so a test can show one account at several
// addresses or many accounts at one. What differs between the refused caller and the honest one
// tells whether a limit counts by account, by address or by both.
class Limits : public ServiceTest {
 protected:
  // A call from another address of the loopback network.
  template <class Request>
  service::Response From(const std::string& address, const Caller& caller, const Request& request) {
    return local->service.Handle({Request::kOperation, caller.ticket, ToJsonText(request), address});
  }

  template <class Request>
  int StatusFrom(const std::string& address, const Caller& caller, const Request& request) {
    return From(address, caller, request).status;
  }

  // The status is not looked at, so use this only for sign-ins that must succeed. The returned
  // Caller does not carry the address: a test that goes on through local has to set it, as atHome
  // does further down.
  Caller SignInFrom(const std::string& address, const std::string& customId) {
    const auto result =
        FromJsonText<wire::SignInResult>(From(address, {}, wire::SignInWithCustomId{customId, true}).body).value();
    return {result.playerId, result.sessionTicket, result.entity};
  }
};
// Runs the suite once for each store. The empty prefix and the lambda give names such as
// Limits.RoomCodesCannotBeScanned/Sqlite.
INSTANTIATE_TEST_SUITE_P(, Limits, testing::Values("Sqlite", "Postgres"), [](const auto& info) { return info.param; });

TEST_P(Limits, OneNetworkMakesSixtyAccountsAMinuteAndNoOtherNetworkNotices) {
  const Caller first = SignInFrom("127.0.0.9", "flood 0");
  for (int number = 1; number < 60; ++number) SignInFrom("127.0.0.9", "flood " + std::to_string(number));
  const service::Response refused = From("127.0.0.9", {}, wire::SignInWithCustomId{"flood 60", true});
  EXPECT_EQ(refused.status, 429);
  EXPECT_THAT(refused.body, HasSubstr("Too many new accounts"));
  EXPECT_EQ(StatusFrom("127.0.0.9", {}, wire::SignInWithCustomId{"flood 0", true}), 200);  // not a new one
  EXPECT_EQ(StatusFrom("127.0.0.10", {}, wire::SignInWithCustomId{"a new player", true}), 200);
  local->Advance(60);
  // A minute gives back room for one account, not for sixty: flood 60 gets in, and flood 61 right
  // behind it is refused.
  EXPECT_EQ(SignInFrom("127.0.0.9", "flood 60").ticket.empty(), false);
  EXPECT_EQ(StatusFrom("127.0.0.9", {}, wire::SignInWithCustomId{"flood 61", true}), 429);
  EXPECT_EQ(local->Call(first, wire::GetAccount{}).playerId, first.id);
}

TEST_P(Limits, WrongPasswordsLockOutTheirOwnAddressAndOnlySlowTheAccount) {
  local->Call(ann, wire::BindEmail{"ann", "ann@example.org", "secret 1"});
  const wire::SignInWithEmail right{"ann@example.org", "secret 1"};
  const wire::SignInWithEmail wrong{"ann@example.org", "guess"};
  EXPECT_EQ(StatusFrom("127.0.0.1", {}, right), 200);  // the owner's usual address

  for (int guess = 0; guess < 5; ++guess) EXPECT_EQ(StatusFrom("127.0.1.1", {}, wrong), 401);
  // After five failures even the right password gets 429, so this address cannot learn whether a
  // further guess was right.
  EXPECT_EQ(StatusFrom("127.0.1.1", {}, right), 429);
  EXPECT_EQ(StatusFrom("127.0.0.1", {}, right), 200);

  // Guesses from many addresses slow the account for those who guessed, but not for the addresses it is used from,
  // nor for one that never guessed.
  for (int address = 2; address < 17; ++address) {
    EXPECT_EQ(StatusFrom(fmt::format("127.0.1.{}", address), {}, wrong), 401);
  }
  // This address failed only once, so it is the account's slowing that refuses it and not the
  // address's own count.
  EXPECT_EQ(StatusFrom("127.0.1.2", {}, right), 429);
  EXPECT_EQ(StatusFrom("127.0.0.1", {}, right), 200);
  EXPECT_EQ(StatusFrom("127.0.2.1", {}, right), 200);
  local->Advance(5);
  EXPECT_EQ(StatusFrom("127.0.1.2", {}, right), 200);
  local->Advance(300);
  EXPECT_EQ(StatusFrom("127.0.1.1", {}, right), 200);
}

// Thirty addresses guess at four a second. The owner, at an address it never signed in from, gets in at its first try,
// and the guessers get no more guesses than one for each address beside one each slowed interval.
TEST_P(Limits, AFreshAddressOfTheOwnerGetsInWhileACrowdGuesses) {
  local->Call(ann, wire::BindEmail{"ann", "ann@example.org", "secret 1"});
  const wire::SignInWithEmail wrong{"ann@example.org", "guess"};
  constexpr int kGuessers = 30;
  constexpr int kSeconds = 60;
  int guessed = 0;
  int ownerTries = 0;
  bool isIn = false;
  for (int quarter = 0; quarter < 4 * kSeconds; ++quarter) {
    for (int guesser = 0; guesser < kGuessers; ++guesser) {
      guessed += StatusFrom(fmt::format("127.0.7.{}", guesser + 1), {}, wrong) == 401;
    }
    // The owner starts at step 80, which is 20 seconds in, and would try again every 12 steps, or
    // three seconds. ownerTries therefore stays at 1 only if the first try got in.
    if (quarter >= 4 * 20 && quarter % 12 == 0 && !isIn) {
      ++ownerTries;
      isIn = StatusFrom("127.0.8.1", {}, wire::SignInWithEmail{"ann@example.org", "secret 1"}) == 200;
    }
    local->Advance(0.25);
  }
  EXPECT_TRUE(isIn);
  EXPECT_EQ(ownerTries, 1);
  // Only guesses answered with 401 were counted. The bound adds the failures before slowing
  // begins, one guess for each of the 30 addresses, 60 / 5 = 12 slowed intervals, and 1 for an
  // interval at the edge. Unlimited, there would be 240 * 30 = 7200.
  EXPECT_LE(guessed, service::limits::kFailuresBeforeSlowing + kGuessers + kSeconds / 5 + 1);
}

TEST_P(Limits, PasswordSignInsFromOneNetworkAreSpacedOut) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Each attempt names another email, so no account collects failures and the refusal below
    // comes from the network's count. Six seconds later there is room for one more.
    EXPECT_EQ(StatusFrom("127.0.3.1", {}, wire::SignInWithEmail{fmt::format("{}@example.org", attempt), "x"}), 401);
  }
  EXPECT_EQ(StatusFrom("127.0.3.1", {}, wire::SignInWithEmail{"20@example.org", "x"}), 429);
  EXPECT_EQ(StatusFrom("127.0.3.2", {}, wire::SignInWithEmail{"20@example.org", "x"}), 401);
  local->Advance(6);
  EXPECT_EQ(StatusFrom("127.0.3.1", {}, wire::SignInWithEmail{"20@example.org", "x"}), 401);
}

TEST_P(Limits, BindingTellsWhetherAnAddressIsInUseOnlyAFewTimes) {
  local->Call(ann, wire::BindEmail{"ann", "ann@example.org", "secret 1"});
  for (int probe = 0; probe < 5; ++probe) {
    EXPECT_EQ(local->Status(bob, wire::BindEmail{"bob", fmt::format("{}@example.org", probe), "x"}), 400);
  }
  const auto probe = wire::BindEmail{"bob", "ann@example.org", "secret 2"};
  // The limit has to come before the answer about the email: a 409 here would tell bob that it is
  // taken. The five refused binds above used up his tries, though none succeeded.
  EXPECT_EQ(local->Status(bob, probe), 429);
  EXPECT_EQ(local->Status(cat, wire::BindEmail{"cat", "cat@example.org", "secret 3"}), 200);
  local->Advance(120);
  EXPECT_EQ(local->Status(bob, probe), 409);
}

TEST_P(Limits, RoomCodesCannotBeScanned) {
  EXPECT_TRUE(local->Call(ann, wire::EnterSession{"123456", true, true, {"", 7777, "key"}}).isHost);
  // The false keeps a guess from opening a room under a free code, so a miss comes back as 404.
  // Codes are padded to six digits: 7 is sent as "000007".
  const auto guess = [&](const Caller& player, int code, const std::string& address = "127.0.0.1") {
    return StatusFrom(address, player, wire::EnterSession{fmt::format("{:06}", code), false, true});
  };
  for (int code = 0; code < 20; ++code) EXPECT_EQ(guess(bob, code), 404);
  // This is ann's real code, refused because bob has used up his twenty misses. Six seconds give
  // him another guess, further down.
  EXPECT_EQ(guess(bob, 123456), 429);
  EXPECT_EQ(guess(cat, 123456), 200);  // a friend who was told the code

  // Fresh accounts on one address share its allowance.
  std::vector<Caller> throwaways;
  for (int number = 0; number < 3; ++number) throwaways.push_back(SignInFrom("127.0.4.1", std::to_string(number)));
  int misses = 0;
  for (const Caller& player : throwaways) {
    for (int code = 0; code < 20; ++code) misses += guess(player, 1000 + code, "127.0.4.1") == 404;
  }
  EXPECT_EQ(misses, 60);
  EXPECT_EQ(guess(throwaways[0], 123456, "127.0.4.1"), 429);
  local->Advance(6);
  EXPECT_EQ(guess(bob, 123456), 200);
}

TEST_P(Limits, APlayersRoomIsReachedWhereItsHostReallyIs) {
  From("127.0.0.5", ann, wire::EnterSession{"123456", true, true, {"203.0.113.9", 53, "key"}});
  const auto joined =
      FromJsonText<wire::SessionEntry>(From("127.0.0.6", bob, wire::EnterSession{"123456", false, true}).body);
  EXPECT_EQ(ToJsonText(joined.value().host), R"({"address":"127.0.0.5","port":53,"hostKey":"key"})");

  // A match server may name its public address.
  const std::string ticket = Search({cat});
  // Five seconds use up the ticket's patience, so cat is matched alone instead of waiting for five
  // others. The server starts afterwards and is fresh when the match is made.
  local->Advance(5);
  const Caller server = local->StartServer();
  local->Advance(0.4);
  const std::string match = Poll(cat, ticket).matchId;
  From("127.0.0.7", server, wire::EnterSession{match, true, false, {"198.51.100.4", 8500, "k"}});
  EXPECT_EQ(local->Call(cat, wire::EnterSession{match, false, true}).host.address, "198.51.100.4");
}

TEST_P(Limits, StrangersNeitherFillAFriendListNorAMailbox) {
  for (int number = 0; number < 5; ++number) {
    const Caller stranger = SignInFrom("127.0.5.1", "stranger " + std::to_string(number));
    // Each request comes from a new account, so a count by sender would stay at one. It is the
    // address that uses up its five requests to cat.
    EXPECT_EQ(local->service
                  .Handle({"RunFunction", stranger.ticket,
                           ToJsonText(LocalService::Function(stranger, "AddFriend", {{"FriendBackendId", cat.id}})),
                           "127.0.5.1"})
                  .status,
              200);
  }
  const Caller sixth = SignInFrom("127.0.5.1", "stranger 5");
  const auto request = [&](const Caller& sender, const std::string& address) {
    return StatusFrom(address, sender, LocalService::Function(sender, "AddFriend", {{"FriendBackendId", cat.id}}));
  };
  EXPECT_EQ(request(sixth, "127.0.5.1"), 429);
  EXPECT_EQ(request(bob, "127.0.0.1"), 200);
  EXPECT_EQ(local->Run(cat, "GetFriendRequest")["PendingList"].AsArray().size(), 6u);

  // Here the answer is 403, not 429: a sender who is neither friend nor teammate may not write at
  // all. The single message found below shows that the spam was not kept.
  EXPECT_EQ(FunctionStatus(sixth, "AddMessage", Mail(cat.id, "spam")), 403);
  local->MakeFriends(bob, cat);
  local->Run(bob, "AddMessage", Mail(cat.id, "a friend"));
  EXPECT_EQ(local->Run(cat, "GetMessages").AsArray().size(), 1u);
}

TEST_P(Limits, ATeamWritesToEachOtherUntilAnHourAfterItParts) {
  const auto lobby = local->Call(ann, wire::CreateLobby{{ann.entity}, 3});
  EXPECT_EQ(FunctionStatus(bob, "AddMessage", Mail(ann.id, "before joining")), 403);
  local->Call(bob, wire::JoinLobby{lobby.connectionString, {bob.entity}});
  EXPECT_EQ(FunctionStatus(bob, "AddMessage", Mail(ann.id, "member")), 200);
  EXPECT_EQ(FunctionStatus(ann, "AddMessage", Mail(bob.id, "team")), 200);
  EXPECT_EQ(FunctionStatus(cat, "AddMessage", Mail(ann.id + "|" + bob.id, "outsider")), 403);

  // The host leaves first, and then tells the team; after a match it invites them to its next lobby.
  local->Call(ann, wire::LeaveLobby{lobby.lobbyId, ann.entity});
  EXPECT_EQ(FunctionStatus(ann, "AddMessage", Mail(bob.id, "")), 200);
  // The hour runs from ann's leaving. At 50 minutes both may still write; at 50 + 11 = 61 ann is
  // refused although she wrote in between, so mail does not renew it.
  local->Advance(50 * 60);
  EXPECT_EQ(FunctionStatus(ann, "AddMessage", Mail(bob.id, "a new lobby", "1")), 200);
  EXPECT_EQ(FunctionStatus(bob, "AddMessage", Mail(ann.id, "")), 200);
  local->Advance(11 * 60);
  EXPECT_EQ(FunctionStatus(ann, "AddMessage", Mail(bob.id, "long after")), 403);
}

TEST_P(Limits, NamesNeedSomethingToSeeAndStrangersDoNotSeeWhenOthersPlay) {
  // Characters with no shape of their own, such as zero-width spaces, the soft hyphen or accents
  // with no letter under them, do not make a name, however many there are and whatever spaces
  // surround them.
  for (const char* invisible : {"\u200B", "\u200B\u200C\u200D", "\u2060\uFEFF", " \u3164 ", "\u00AD", "\u2800\u2800",
                                "\u0300\u0301", "\u17B5", "\u1CBB", " \u0301 "}) {
    EXPECT_EQ(local->Status(ann, wire::SetDisplayName{invisible}), 400) << invisible;
  }
  // Such characters are fine beside something visible, like a joiner between two letters or an
  // accent on an e. The rule asks for something to see; it does not ban the invisible.
  for (const char* name : {"a\u200Db", "e\u0301", "\u2801", "\u0663", "?!", "\u2605"}) {
    EXPECT_EQ(local->Status(ann, wire::SetDisplayName{name}), 200) << name;
  }
  EXPECT_EQ(local->Status(ann, wire::SetDisplayName{"abcdefghijklmnopq"}), 400);  // 17

  EXPECT_NE(local->Call(ann, wire::GetAccount{}).lastSignIn, 0);
  // A stranger still gets the account, with 0 in place of the time instead of an error.
  EXPECT_EQ(local->Call(bob, wire::GetAccount{ann.id}).lastSignIn, 0);
  local->MakeFriends(ann, bob);
  EXPECT_NE(local->Call(bob, wire::GetAccount{ann.id}).lastSignIn, 0);
}

// Throwaway accounts that queue and never join a match: the servers they take are soon released, they cannot queue
// again at once, and an honest player still finds a match within 20 seconds.
TEST_P(Limits, PlayersWhoNeverComeCannotHoldTheMatchServers) {
  const NoShowDrill::Outcome outcome = NoShowDrill::Run(*local, ann);
  // The drill lasts 240 seconds and searches every 30, which makes 8. A search that finds no match
  // records no wait, and Each holds for an empty list, so the number has to be checked first.
  ASSERT_EQ(outcome.honestWaits.size(), 8u);
  EXPECT_THAT(outcome.honestWaits, testing::Each(testing::Lt(20)));
  // An account is dropped at its first refusal, so more than 120 refusals mean that fresh
  // replacements were turned away too.
  EXPECT_GT(outcome.refusals, NoShowDrill::kNoShows);
  // The drill polls at once and then every six seconds, so waits fall near 0, 6, 12 or 18. Under
  // 15 means found by the third poll, which is tighter than the 20 above.
  EXPECT_THAT(outcome.honestWaits, testing::Each(testing::Lt(15)));
  EXPECT_LT(outcome.deserted, 8);
  // The honest player, who came, may search again at once.
  EXPECT_EQ(local->Status(ann, wire::CreateTicket{kQueue, {ann.entity}, {}, 60}), 200);
}

// A network holds two whole matches' players at once, searching or matched and on their way to their servers, parties
// included; a search that ends, or a player who reaches the server, makes room.
TEST_P(Limits, ANetworkHoldsTwoMatchesOfPlayersAtOnce) {
  const auto atHome = [&](const std::string& name) {
    Caller player = SignInFrom("127.0.9.1", name);
    player.address = "127.0.9.1";
    return player;
  };
  const auto search = [&](const Caller& player) {
    return local->Status(player, wire::CreateTicket{kQueue, {player.entity}, {}, 120});
  };
  std::vector<Caller> household;
  for (int number = 0; number < 12; ++number) household.push_back(atHome(fmt::format("at home {}", number)));
  // A party of three: its members count as they join.
  const std::string party =
      local
          ->Call(household[0],
                 wire::CreateTicket{kQueue, {household[0].entity}, {household[1].entity, household[2].entity}, 120})
          .ticketId;
  // Until they join, these two are only named on the ticket. Then the party takes three of the
  // twelve places, and nine single players take the rest.
  for (int member = 1; member <= 2; ++member) {
    local->Call(household[member], wire::JoinTicket{kQueue, party, {household[member].entity}});
  }
  for (int number = 3; number < 12; ++number) EXPECT_EQ(search(household[number]), 200) << number;

  const Caller newcomer = atHome("a newcomer");
  const service::Response refused = From("127.0.9.1", newcomer, wire::CreateTicket{kQueue, {newcomer.entity}, {}, 120});
  EXPECT_EQ(refused.status, 429);
  EXPECT_THAT(refused.body, HasSubstr("Too many players from your network are searching"));
  EXPECT_EQ(search(household[11]), 200);  // searching again does not count oneself twice
  const Caller neighbour = SignInFrom("127.0.9.2", "next door");
  EXPECT_EQ(StatusFrom("127.0.9.2", neighbour, wire::CreateTicket{kQueue, {neighbour.entity}, {}, 120}), 200);
  // The neighbour has to leave the queue again, or it could be drawn into one of the matches below
  // and would not be found in household.
  EXPECT_EQ(StatusFrom("127.0.9.2", neighbour, wire::CancelAllTickets{kQueue}), 200);
  local->Call(household[11], wire::CancelAllTickets{kQueue});
  EXPECT_EQ(search(newcomer), 200);
  // household must hold exactly the twelve players about to be matched, because the servers'
  // orders are looked up in it by id.
  household[11] = newcomer;

  // Matched, they count until they reach their servers.
  const std::vector<Caller> servers{local->StartServer(), local->StartServer()};
  local->Advance(0.4);
  EXPECT_EQ(search(atHome("a late guest")), 429);
  for (const Caller& server : servers) {
    const wire::ServerOrders orders = local->Call(server, wire::ServerHeartbeat{true});
    ASSERT_EQ(orders.initialPlayers.size(), 6u);
    // The server opens the session first, since players cannot enter it earlier. Each player then
    // fetches a token, and the server redeems it, which completes the arrival.
    local->Call(server, wire::EnterSession{orders.sessionId, true, false, {"", 8500, "key"}});
    for (const std::string& id : orders.initialPlayers) {
      const auto player = std::ranges::find(household, id, &Caller::id);
      ASSERT_NE(player, household.end());
      const std::string token = local->Call(*player, wire::EnterSession{orders.sessionId, false, true}).joinToken;
      local->Call(server, wire::RedeemJoinToken{orders.sessionId, token});
    }
  }
  EXPECT_EQ(search(atHome("a later guest")), 200);
}

// Fresh accounts do not start the count of those who stayed away again: their network's is kept too.
TEST_P(Limits, ANetworkWhoseAccountsNeverComeMayNotSearchForAWhile) {
  const auto search = [&](const std::string& address, const Caller& player) {
    return From(address, player, wire::CreateTicket{kQueue, {player.entity}, {}, 120});
  };
  for (int number = 0; number < 6; ++number) {
    EXPECT_EQ(search("127.0.9.1", SignInFrom("127.0.9.1", fmt::format("absent {}", number))).status, 200);
  }
  local->Advance(5);
  const Caller server = local->StartServer();
  local->Advance(0.4);
  const Caller queued = SignInFrom("127.0.9.1", "queued");
  const auto waiting = FromJsonText<wire::Ticket>(search("127.0.9.1", queued).body).value();
  // The heartbeats keep the server in service for forty seconds, so the match fails for want of
  // players and not because its server fell silent.
  for (int second = 0; second < 40; ++second) {
    local->Call(server, wire::ServerHeartbeat{true});
    local->Advance(1);
  }
  // This account has no record of its own, so the refusal comes from the network's. Another
  // address is not touched by it, and ten minutes later it has lapsed.
  const service::Response refused = search("127.0.9.1", SignInFrom("127.0.9.1", "fresh"));
  EXPECT_EQ(refused.status, 429);
  EXPECT_THAT(refused.body, HasSubstr("Players from your network did not join"));
  EXPECT_EQ(Poll(queued, waiting.ticketId).status, wire::TicketStatus::kCanceled);
  EXPECT_EQ(search("127.0.9.2", SignInFrom("127.0.9.2", "elsewhere")).status, 200);
  local->Advance(10 * 60);
  EXPECT_EQ(search("127.0.9.1", SignInFrom("127.0.9.1", "later")).status, 200);
}

// A player keeps what the game stores with room to spare, and a network of new accounts adds only so much an hour.
TEST_P(Limits, SavedDataIsBoundedByPlayerAndByNetwork) {
  // Eight values of 30 KiB make 240 KiB, which fits; a ninth would make 270 KiB, which does not.
  const std::string value(30 * 1024, 'x');
  const auto write = [&](const std::string& address, const Caller& player, const std::string& key,
                         std::optional<std::string> text) {
    return From(address, player, wire::UpdatePlayerData{{{key, std::move(text)}}, true});
  };
  const Caller player = SignInFrom("127.0.11.1", "hoarder");
  for (int key = 0; key < 8; ++key) EXPECT_EQ(write("127.0.11.1", player, fmt::format("K{}", key), value).status, 200);
  const service::Response full = write("127.0.11.1", player, "K8", value);
  EXPECT_EQ(full.status, 413);
  EXPECT_THAT(full.body, HasSubstr("Your saved data is full"));
  EXPECT_EQ(local->Call(player, wire::GetPlayerData{{"K8"}}).data.size(), 0u);
  EXPECT_EQ(write("127.0.11.1", player, "K0", "small").status, 200);  // a player over it may still shrink
  // K0 now holds five bytes, so K8 brings the player back to about 240 KiB, which fitted before.
  EXPECT_EQ(write("127.0.11.1", player, "K8", value).status, 200);

  // Fresh accounts on one address share what it may add.
  int written = 0;
  service::Response refused;
  // Sixty accounts are as many as a network may make at once. At 8 * 30 KiB each they could store
  // some 14 MiB, so the limit on data is met before the accounts run out.
  for (int number = 0; number < 60 && refused.status != 429; ++number) {
    const Caller fresh = SignInFrom("127.0.11.2", fmt::format("fresh {}", number));
    for (int key = 0; key < 8 && refused.status != 429; ++key) {
      const service::Response answer = write("127.0.11.2", fresh, fmt::format("K{}", key), value);
      written += answer.status == 200;
      if (answer.status != 200) refused = answer;
    }
  }
  EXPECT_EQ(refused.status, 429);
  EXPECT_THAT(refused.body, HasSubstr("Your network has saved much data lately"));
  // At 30 KiB a write, these two bounds allow 239 to 307 writes, which is what 30 to 39 accounts
  // can store.
  EXPECT_GT(written * value.size(), 7u << 20);
  EXPECT_LT(written * value.size(), 9u << 20);
  EXPECT_EQ(write("127.0.11.3", bob, "Deck", value).status, 200);  // another network
  // The allowance comes back bit by bit: one minute is enough for another 30 KiB.
  local->Advance(60);
  const Caller later = SignInFrom("127.0.11.2", "a minute later");
  EXPECT_EQ(write("127.0.11.2", later, "K0", value).status, 200);
}

}  // namespace
}  // namespace tovake
