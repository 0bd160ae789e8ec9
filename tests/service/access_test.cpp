/*
 * Sends the service requests that it must turn down, and checks both the status and that nothing
 * was changed or given away. Some go straight to Handle as raw text, to control the ticket and the
 * body exactly; the others use the typed requests of the local helper, whose players ann, bob and
 * cat come with the suite. The last test reads the database file itself, looking for secrets.
 */
#include "platform/files/files.h"
#include "service/operations/operations.h"
#include "service_test.h"

namespace tovake {
namespace {

using testing::HasSubstr;

SERVICE_SUITE(Access);

TEST_P(Access, NoOperationButSigningInWorksWithoutATicket) {
  const Caller server = local->StartServer();
  std::vector<std::string_view> open;
  // Walks the service's own list, so a new operation is covered without a change here.
  for (const service::Operation& operation : service::AllOperations()) {
    const auto status = [&](const std::string& ticket) {
      // The empty object lacks whatever fields an operation requires. A 401 therefore shows that
      // the ticket was looked at before the body.
      return local->service.Handle({std::string(operation.name), ticket, "{}"}).status;
    };
    // An account id is known to other players, so it must not pass for a ticket.
    if (status("") != 401 || status("MADE UP") != 401 || status(ann.id) != 401) open.push_back(operation.name);
    if (operation.access == service::Access::Player) {
      // A server's genuine ticket is no good for what only players may do.
      EXPECT_EQ(status(server.ticket), 401) << operation.name;
    }
  }
  // The order is that of AllOperations. An operation added without a ticket check fails here until
  // it is listed.
  EXPECT_THAT(open, testing::ElementsAre("SignInWithCustomId", "SignInWithEmail", "RegisterServer"));
  EXPECT_EQ(local->Status(ann, wire::ServerHeartbeat{true}), 401);
  // RegisterServer needs no ticket, but its own secret has to be right.
  EXPECT_EQ(local->Status({}, wire::RegisterServer{"wrong"}), 401);
  EXPECT_EQ(local->Status({}, wire::RegisterServer{""}), 401);
}

TEST_P(Access, NobodyActsForAnotherAccount) {
  // Ann owns the lobby with bob as a member, and both are on the ticket. Cat belongs to neither,
  // so the cases cover a stranger as well as a member who oversteps.
  const auto lobby = local->Call(ann, wire::CreateLobby{{ann.entity}, 3});
  local->Call(bob, wire::JoinLobby{lobby.connectionString, {bob.entity}});
  const std::string ticket = Search({ann, bob}, 1);
  local->Call(ann, wire::EnterSession{"123456", true, false, {"", 1}});

  // Keyed by name so that a failure says which request got through. Names must differ, as the map
  // would silently drop a second entry of the same name.
  const std::map<std::string, int> statuses{
      {"create lobby", local->Status(bob, wire::CreateLobby{{ann.entity}, 3})},
      {"join lobby", local->Status(cat, wire::JoinLobby{lobby.connectionString, {ann.entity}})},
      {"leave lobby", local->Status(bob, wire::LeaveLobby{lobby.lobbyId, ann.entity})},
      {"read lobby", local->Status(cat, wire::GetLobby{lobby.lobbyId})},
      {"update as", local->Status(bob, wire::UpdateLobby{lobby.lobbyId, ann.entity})},
      {"lock", local->Status(bob, wire::UpdateLobby{.lobbyId = lobby.lobbyId, .member = bob.entity, .locked = true})},
      {"invite", local->Status(cat, wire::InviteToLobby{lobby.lobbyId, ann.entity, cat.entity})},
      {"remove", local->Status(bob, wire::RemoveLobbyMember{lobby.lobbyId, ann.entity})},
      {"create ticket", local->Status(bob, wire::CreateTicket{kQueue, {ann.entity}, {}, 60})},
      {"join ticket", local->Status(cat, wire::JoinTicket{kQueue, ticket, {bob.entity}})},
      {"keep session", local->Status(bob, wire::KeepSession{{"123456"}})},
      {"redeem", local->Status(bob, wire::RedeemJoinToken{"123456", "x"})},
      {"read as host", local->Status(bob, wire::HostGetPlayerData{ann.id, {"BattleLogs"}})},
      {"write as host", local->Status(bob, wire::HostUpdatePlayerData{ann.id, {{"BattleLogs", "x"}}})},
  };
  EXPECT_THAT(statuses, testing::Each(testing::Pair(testing::_, 403)));
  // To a stranger acting as herself the ticket does not seem to exist, hence 404. Naming bob, as
  // above, is refused with 403 before that.
  EXPECT_EQ(local->Status(cat, wire::GetTicket{kQueue, ticket}), 404);
  EXPECT_EQ(local->Status(cat, wire::JoinTicket{kQueue, ticket, {cat.entity}}), 404);

  for (const char* function : {"GetFriendRequest", "AddFriend", "RemoveFriend", "RemoveFriendRequest", "ClaimReward",
                               "AddMessage", "GetMessages"}) {
    // Bob's ticket carries a call made out for ann. The mail arguments do not suit every function,
    // so the refusal must come before they are read.
    EXPECT_EQ(local->Status(bob, LocalService::Function(ann, function, Mail(cat.id, "hi"))), 403) << function;
  }
}

// An event thread answers what only reads, and hands on what would wait for its turn to write.
TEST_P(Access, WhatIsAnsweredAtOnceChangesNothingOrAllOfIt) {
  local->Call(ann, wire::AddCurrency{{"CO", 5}});
  const auto answer = [&](const auto& request) {
    return local->service.HandleIfItOnlyReads(
        {request.kOperation, ann.ticket, ToJsonText(request), "127.0.0.1", /*isDeveloper=*/true});
  };
  const std::optional<service::Response> read = answer(wire::GetInventory{});
  ASSERT_TRUE(read);
  EXPECT_THAT(read->body, HasSubstr(R"("CO":5)"));
  // Refused before there is anything to write, so this too is answered at once.
  EXPECT_EQ(answer(wire::AddCurrency{{"CO", -1}})->status, 400);

  // A write is handed back, having changed nothing, for the caller to run where it may wait.
  EXPECT_FALSE(answer(wire::AddCurrency{{"CO", 1}}));
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 5);
}

TEST_P(Access, BadInputIsRefusedClearlyAndChangesNothing) {
  local->Call(ann, wire::UpdatePlayerData{{{"a", "kept"}}});
  // An overlong UTF-8 sequence is bad JSON, while an escaped NUL is good JSON and is refused
  // separately. In the case of 40000 characters the valid "a" goes in the same request and must
  // not be stored either. The body of spaces gets 413 rather than 400, so its size is checked
  // before it is parsed.
  const struct {
    const char* operation;
    std::string body;
    int status;
    const char* message;
  } cases[] = {
      {"UpdatePlayerData", R"({"data":)", 400, "not valid JSON"},
      {"UpdatePlayerData", R"([])", 400, "expected an object"},
      {"UpdatePlayerData", R"({})", 400, "data: missing"},
      {"UpdatePlayerData", R"({"data":{"a":1}})", 400, "expected a text"},
      {"UpdatePlayerData", "{\"data\":{\"a\":\"\xC0\xAF\"}}", 400, "not valid JSON"},
      {"UpdatePlayerData", R"({"data":{"a":"x\u0000y"}})", 400, "NUL"},
      {"UpdatePlayerData", R"({"data":{"a":"lost","z":")" + std::string(40000, 'x') + "\"}}", 413, "32 KiB"},
      {"UpdatePlayerData", std::string(service::limits::kBodyBytes + 1, ' '), 413, "too large"},
      {"AddCurrency", R"({"currency":"CO","amount":99999999999})", 400, "out of range"},
      {"GetAccount", R"({"playerId":"' OR ''='"})", 404, "No player"},
      {"RunFunction", R"({"function":"AddTrophy"})", 404, "no such function"},
      {"DropEverything", "{}", 404, "no such operation"},
  };
  for (const auto& bad : cases) {
    const service::Response response = local->service.Handle({bad.operation, ann.ticket, bad.body});
    EXPECT_EQ(response.status, bad.status) << bad.message;
    EXPECT_THAT(response.body, HasSubstr(bad.message));
  }
  // Compares the whole table, so a stray key would show as well as a changed value.
  EXPECT_EQ(local->Call(ann, wire::GetPlayerData{}).data, (wire::TextTable{{"a", "kept"}}));
}

TEST(Secrets, NeverReachTheDatabaseInTheClear) {
  const TemporaryFolder folder;
  std::vector<std::string> secrets{"the custom id", "the password"};
  {
    // The inner scope closes the service before its file is read.
    LocalService local(folder.path + "/service.db");
    const Caller player = local.SignIn(secrets[0]);
    local.Call(player, wire::BindEmail{"someone", "someone@example.org", secrets[1]});
    secrets.push_back(player.ticket);
    secrets.push_back(local.StartServer().ticket);
  }
  const std::string stored = ReadFile(folder.path + "/service.db").value();
  // Shows that the password's hash did reach the file; without it, the searches below could pass
  // on a file that holds nothing yet.
  EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
  for (const std::string& secret : secrets) EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace tovake
