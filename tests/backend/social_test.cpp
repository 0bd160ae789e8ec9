/*
 * Tests friends, public profiles and mail against the local service, and the web variant of the
 * friend calls against a real socket on this machine. Both fixtures collect what the callbacks
 * report in a list of texts that is compared at the end. With the local service, answers come by
 * running simulated frames. The web tests also need real time, so a second thread plays the server
 * while the test's own thread keeps the frames going.
 */
#include <netinet/in.h>
#include <unistd.h>

#include <future>

#include "backend/cloud_functions.h"
#include "backend/social/friends.h"
#include "backend/social/mailbox.h"
#include "backend_test.h"

namespace tovake::BackendModule {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Social : public BackendTest {
 protected:
  Social() { SignIn(); }

  Completion<> Note() {
    return {Owner::WholeRun(), [this](bool success, const std::string& why) { heard.push_back(success ? "ok" : why); }};
  }

  Caller bob = local.SignIn("bob");
  std::vector<std::string> heard;
};

TEST_F(Social, FriendActionsReportAndRefreshTheLists) {
  auto& friends = Load<FriendsDataSO>("Friends");
  local.Call(bob, wire::SetAvatarUrl{"3"});
  local.Run(bob, "AddFriend", {{"FriendBackendId", ann.id}});
  const FriendsData& lists = Refresh(friends.holder);
  EXPECT_EQ(lists.friendRequestEntries.at(0).avatarIndex, 3);

  // A blank id is turned down by the game itself: the call returns false and the reason is noted
  // first, before the service's two refusals.
  EXPECT_FALSE(friends.RequestAddFriend("  ", Note()));
  friends.RequestAddFriend(ann.id, Note());
  friends.RequestAddFriend("NOBODY", Note());
  Settle();
  friends.RequestAcceptFriendRequest(bob.id, Note());
  Settle();
  EXPECT_THAT(heard,
              ElementsAre("Invalid player id.", "Cant send request to yourself.", "No player has that id.", "ok"));
  // No refresh is asked for here; accepting the request has to reload the lists by itself.
  EXPECT_EQ(lists.friendEntries.at(0).playerId, bob.id);
  EXPECT_TRUE(lists.friendRequestEntries.empty());

  // Unlike the player profile, the friend list does not keep its last entries when loading fails:
  // the holder is valid and empty.
  Break("GetFriends");
  EXPECT_TRUE(Refresh(friends.holder).friendEntries.empty());
}

TEST_F(Social, APublicProfileIsLoadedOnceAndAFailureNotRemembered) {
  auto& channel = Load<RetrivePublicPlayerProfileActionChannel>("PublicProfileChannel");
  // Changes the number on the service before each question, so the number in the answer tells when
  // the profile was really loaded.
  const auto ask = [&](const std::string& victories) {
    local.Call(bob, wire::UpdatePlayerData{{{"VictoryCount", victories}}, true});
    const auto note = [&](bool success, const std::string&, const PlayerProfileData& profile) {
      heard.push_back(success ? std::to_string(profile.victoryCount) : "failed");
    };
    // False means that nobody took the request, and then the callback does not run.
    if (!channel.RetrivePublicPlayerProfile(bob.id, {Owner::WholeRun(), note})) heard.push_back("dropped");
    Settle();
  };
  GameObject& filler = app.Spawn(R"(
    components:
      BackendPublicPlayerProfileController:
        retrivePublicPlayerProfileActionChannel: resources/DataHolders/PublicProfileChannel)");
  Settle();
  Break("GetPlayerData");
  // The failure is not kept, so the second question loads 2. The third still gets 2 although the
  // service has 3 by then, and without the filler the fourth is dropped.
  ask("1");
  local.failingOperations.clear();
  ask("2");
  ask("3");
  Destroy(filler);
  Settle();
  ask("4");
  EXPECT_THAT(heard, ElementsAre("failed", "2", "2", "dropped"));
}

TEST_F(Social, TheMailboxIsPolledWhileAnyPanelAsks) {
  local.MakeFriends(ann, bob);  // the service takes mail only from friends and teammates
  app.Spawn("components: {BackendMessagesController: {initialGetMessagesDelay: 2, getMessagesInterval: 3}}");
  BackendMessagesController& mailbox = *BackendMessagesController::instance();
  mailbox.MessagesReceivedEvent.Subscribe(&mailbox, [&](const std::vector<PlayerMessage>& batch) {
    heard.emplace_back();
    for (const PlayerMessage& message : batch) heard.back() += message.Type + message.Content;
  });
  const auto fetchesIn = [&](double seconds) {
    // Forgets earlier calls, so that the count covers just the given seconds.
    local.servedOperations.clear();
    app.RunFor(seconds);
    return std::ranges::count(local.servedOperations, "GetMessages");
  };

  // A bar separates several recipients. The blank recipient on the next line brings ann nothing,
  // so she receives "a" and "b" alone.
  mailbox.AddMessage(ann.id + "|" + bob.id, PlayerMessageType::HostUpdateLobby, "a");
  mailbox.AddMessage(" ", PlayerMessageType::HostUpdateLobby, "to nobody");
  mailbox.AddMessage(ann.id, PlayerMessageType::MemberUpdate, "b");
  mailbox.SetSearchingInvites(true);
  mailbox.SetSearchingLobbyUpdates(true);
  EXPECT_EQ(fetchesIn(1.9), 0);
  // 8.4 seconds have passed by the end of this span, which covers the fetches at 2, 5 and 8.
  EXPECT_EQ(fetchesIn(6.5), 3);
  mailbox.SetSearchingInvites(false);
  // One panel still asks, so polling goes on. An undisturbed timer would fetch next at 11, after
  // this span ends at 10.5; the fetch counted here fits a wait that begins again with the initial
  // 2 seconds.
  EXPECT_EQ(fetchesIn(2.1), 1);
  mailbox.SetSearchingLobbyUpdates(false);
  EXPECT_EQ(fetchesIn(10), 0);
  // Both messages come in one batch, and the later fetches, which find nothing new, raise no
  // event.
  EXPECT_THAT(heard, ElementsAre("2a3b"));
}

TEST_F(Social, AnUnreadableResultEndsInTheErrorCallback) {
  const auto reply = BackendCloudFunctions::AsQuery<std::vector<PlayerMessage>>(
      {Owner::WholeRun(), [&](const auto& messages) { heard.push_back(std::to_string(messages.size())); },
       [&](const std::string&) { heard.push_back("error"); }});
  // A null result counts as an empty list and a null entry is left out, which gives 0 and 1. An
  // object in place of the list, or a number where Type is text, is an error.
  for (const char* result : {"null", R"([null, {"Type": "1"}])", R"({"Type": "1"})", R"([{"Type": 1}])"}) {
    reply.Succeed({.result = Json::Parse(result)});
  }
  EXPECT_THAT(heard, ElementsAre("0", "1", "error", "error"));
}

class WebApi : public EngineTest {
 protected:
  WebApi() {
    // The port stays zero, which lets the system choose a free one; getsockname then reads it back
    // for the address given to the game.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size) + listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    app.Spawn(fmt::format("components: {{NetworkWebRequest: {{_debugUrl: 'http://127.0.0.1:{}/api/'}}}}",
                          ntohs(address.sin_port)));
    *BackendFriendsManager::UseCloudFunctions = false;
    *BackendAccountManager::UserBackendId = "ME";
  }
  ~WebApi() override { close(listener); }

  // Answers the request that is on its way, and gives it once a callback has run.
  std::string Serve(const std::string& status, const std::string& body) {
    // accept and read block, so they run on their own thread while this one runs the frames that
    // send the request. A request must already have been made, or accept waits forever.
    auto request = std::async(std::launch::async, [&] {
      const int connection = accept(listener, nullptr, nullptr);
      std::string text;
      // Reads up to the first closing brace. That is the end of the request as long as its JSON
      // body is flat and its headers hold no brace.
      for (char next = 0; next != '}' && read(connection, &next, 1) == 1;) text += next;
      // No length is given, so closing the connection marks the end of the body.
      const std::string answer = "HTTP/1.0 " + status + "\r\n\r\n" + body;
      EXPECT_EQ(write(connection, answer.data(), answer.size()), std::ssize(answer));
      close(connection);
      return text;
    });
    // Ends when a callback has added to heard, so the request's callbacks must write there. Each
    // round sleeps a real millisecond for the network but moves the game by just 0.0002 seconds.
    for (const size_t before = heard.size(); heard.size() == before; usleep(1000)) app.RunFrame(0.0002);
    return request.get();
  }

  template <class Result>
  TextReply<Result> Note() {
    return {Owner::WholeRun(), [this](const Result& result) { heard.push_back(ToJsonText(result)); },
            [this](const std::string& error) { heard.push_back(error); }};
  }

  int listener = socket(AF_INET, SOCK_STREAM, 0);
  std::vector<std::string> heard;
};

TEST_F(WebApi, StandsInForTheFriendFunctions) {
  BackendFriendsManager::GetFriendRequests(Note<GetFriendRequestsResult>());
  EXPECT_THAT(Serve("200 OK", R"({"PendingList":[{"PlayerId":"BOB"}]})"),
              AllOf(StartsWith("GET /api/GetFriendRequest "), HasSubstr("accept: text/plain; charset=utf-8"),
                    HasSubstr(R"({"BackendId":"ME"})")));

  app.ExpectError("HTTP Error: ");
  BackendFriendsManager::AddFriend("BOB", Note<ApiResponse>());
  EXPECT_THAT(Serve("500 Broken", ""), AllOf(StartsWith("POST /api/AddFriend "), HasSubstr("application/json"),
                                             HasSubstr(R"({"BackendId":"ME","FriendBackendId":"BOB"})")));
  BackendFriendsManager::RemoveFriend("BOB", Note<ApiResponse>());
  // The status is fine but the body is not JSON, which must reach the error callback as well.
  Serve("200 OK", "<html>");
  EXPECT_THAT(heard, ElementsAre(HasSubstr("BOB"), "HTTP status 500", "The answer could not be read."));
}

}  // namespace
}  // namespace tovake::BackendModule
