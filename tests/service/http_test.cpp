// The service's HTTP door under floods from one address or many, with an honest player calling from another. Everything
// runs on loopback, and every attack is bounded in count and in time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/core.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/files/files.h"
#include "service/http_server.h"
#include "service_test.h"

namespace tovake {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A connection to the service from `source`, an address of 127.0.0.0/8; -1 when none is made.
int ConnectFrom(const char* source, uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{.sin_family = AF_INET};
  inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in service{.sin_family = AF_INET, .sin_port = htons(port)};
  inet_pton(AF_INET, "127.0.0.1", &service.sin_addr);
  const timeval patience{.tv_sec = 10};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  if (bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(socket, reinterpret_cast<sockaddr*>(&service), sizeof service) != 0) {
    close(socket);
    return -1;
  }
  return socket;
}

std::string Post(const std::string& operation, const std::string& body, const std::string& ticket = "") {
  const std::string authorization = ticket.empty() ? "" : "Authorization: Bearer " + ticket + "\r\n";
  return "POST /v1/" + operation + " HTTP/1.1\r\nHost: tovake\r\n" + authorization +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sends `request` and reads until the service closes the connection or has answered. Empty when it closed at once.
std::string Ask(int socket, const std::string& request) {
  if (!request.empty()) (void)!send(socket, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char piece[4096];
  for (ssize_t size; (size = recv(socket, piece, sizeof piece, 0)) > 0;) {
    answer.append(piece, size);
    const size_t blank = answer.find("\r\n\r\n");
    const size_t length = answer.find("Content-Length: ");
    if (blank != std::string::npos && length != std::string::npos &&
        answer.size() >= blank + 4 + std::stoul(answer.substr(length + 16))) {
      break;
    }
  }
  return answer;
}

std::string AskOnce(const char* source, uint16_t port, const std::string& request) {
  const int socket = ConnectFrom(source, port);
  std::string answer = Ask(socket, request);
  close(socket);
  return answer;
}

class Http : public testing::Test {
 protected:
  explicit Http(bool cheapPasswords = true, unsigned connectionsPerAddress = 8, unsigned connections = 30000)
      : service({.database = folder.path + "/service.db",
                 .rules = service::LoadRules(AssetsFolder()),
                 .cheapPasswords = cheapPasswords}),
        server(service, {.address = "127.0.0.1:0",
                         .connections = connections,
                         .connectionsPerAddress = connectionsPerAddress,
                         .requestSeconds = 1}) {}

  const TemporaryFolder folder;
  service::Service service;
  service::HttpServer server;
  const uint16_t port = server.Port();
  const std::string honestCall = Post("GetNews", "{}");
};

TEST_F(Http, OneAddressHoldsOnlyItsShareOfConnections) {
  std::vector<int> held;
  for (int count = 0; count < 8; ++count) held.push_back(ConnectFrom("127.0.0.2", port));
  const int refused = ConnectFrom("127.0.0.2", port);
  EXPECT_EQ(Ask(refused, ""), "");  // closed at once
  close(refused);
  EXPECT_THAT(AskOnce("127.0.0.3", port, honestCall), testing::StartsWith("HTTP/1.1 401"));

  close(held.back());
  held.pop_back();
  std::this_thread::sleep_for(100ms);
  EXPECT_THAT(AskOnce("127.0.0.2", port, honestCall), testing::StartsWith("HTTP/1.1 401"));
  for (const int socket : held) close(socket);
}

TEST_F(Http, ARequestThatIsDribbledIsCutOffAtItsDeadline) {
  const int socket = ConnectFrom("127.0.0.4", port);
  const Clock::time_point start = Clock::now();
  bool isOpen = send(socket, "POST /v1/GetNews HTTP/1.1\r\n", 27, MSG_NOSIGNAL) == 27;
  std::string line = "X-Slow: 1\r\n";
  for (int count = 0; isOpen && count < 40; ++count) {
    std::this_thread::sleep_for(100ms);
    char ignored;
    isOpen = send(socket, line.data(), line.size(), MSG_NOSIGNAL) == std::ssize(line) &&
             recv(socket, &ignored, 1, MSG_DONTWAIT) != 0;
    if (count == 5) {
      EXPECT_THAT(AskOnce("127.0.0.5", port, honestCall), testing::StartsWith("HTTP/1.1 401"));
    }
  }
  close(socket);
  EXPECT_FALSE(isOpen);
  EXPECT_LT(Clock::now() - start, 3s);
}

// A proxy that reads the other length would pass the rest on as a second request: nothing after the refusal is read.
TEST_F(Http, ARequestWhoseEndIsInDoubtIsRefusedAndItsConnectionClosed) {
  const std::string smuggled = Post("GetNews", "{}");
  const struct {
    std::string headers;
    const char* message;
  } cases[] = {
      {"Content-Length: 2\r\nContent-Length: 40\r\n", "two different lengths"},
      {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "both a length and chunks"},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "both a length and chunks"},
  };
  for (const auto& [headers, message] : cases) {
    const int socket = ConnectFrom("127.0.0.6", port);
    const std::string answer =
        Ask(socket, "POST /v1/GetNews HTTP/1.1\r\nHost: tovake\r\n" + headers + "\r\n0\r\n\r\n" + smuggled);
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 400")) << headers;
    EXPECT_THAT(answer, testing::HasSubstr(message));
    EXPECT_EQ(Ask(socket, ""), "") << headers;  // closed, and the second request never answered
    close(socket);
  }
}

class HttpForFewConnections : public Http {
 protected:
  HttpForFewConnections() : Http(true, 512, kConnections) {}
  static constexpr unsigned kConnections = 600;
};

// A crowd of addresses, each within its own share, would hold every connection there is: the oldest that never ask
// anything make room, and each address gets only a small share while the door is crowded.
TEST_F(HttpForFewConnections, ACrowdOfAddressesHoldingIdleConnectionsLeavesRoomForAPlayer) {
  constexpr int kAddresses = 60;
  std::atomic<bool> isOver = false;
  std::atomic<int> heldAtMost = 0;
  std::jthread crowd([&] {
    std::vector<int> held;
    const Clock::time_point end = Clock::now() + 4s;
    for (int attempt = 0; attempt < 6000 && Clock::now() < end && !isOver; ++attempt) {
      const std::string source = fmt::format("127.0.10.{}", 1 + attempt % kAddresses);
      if (const int socket = ConnectFrom(source.c_str(), port); socket >= 0) held.push_back(socket);
      if (attempt % 200 != 199) continue;
      // What the service closed is let go, and the rest held on to.
      std::erase_if(held, [](int socket) {
        char ignored;
        const bool isClosed = recv(socket, &ignored, 1, MSG_DONTWAIT) == 0;
        if (isClosed) close(socket);
        return isClosed;
      });
      heldAtMost = std::max<int>(heldAtMost, std::ssize(held));
    }
    while (!isOver && Clock::now() < end) std::this_thread::sleep_for(10ms);
    for (const int socket : held) close(socket);
  });
  std::this_thread::sleep_for(300ms);
  int signedIn = 0;
  Clock::duration longestWait{};
  for (int attempt = 0; attempt < 32; ++attempt) {
    const Clock::time_point asked = Clock::now();
    const std::string answer =
        AskOnce("127.0.0.99", port,
                Post("SignInWithCustomId", fmt::format(R"({{"customId":"honest {}","createAccount":true}})", attempt)));
    signedIn += answer.starts_with("HTTP/1.1 200");
    longestWait = std::max(longestWait, Clock::now() - asked);
  }
  isOver = true;
  crowd.join();
  EXPECT_EQ(signedIn, 32);
  EXPECT_LT(longestWait, 2s);  // not left in the queue of connections that nobody accepts
  EXPECT_GT(heldAtMost, 300);  // the crowd did press on the door
}

class HttpWithRealPasswords : public Http {
 protected:
  HttpWithRealPasswords() : Http(false, 512) {}
};

// Each sign-in hashes a password for a tenth of a second: a flood from one address waits in its own line.
TEST_F(HttpWithRealPasswords, APasswordFloodFromOneAddressLeavesOthersTheirTurn) {
  constexpr int kFlood = 150;
  const auto owner =
      FromJsonText<wire::SignInResult>(
          service.Handle({"SignInWithCustomId", "", R"({"customId":"owner","createAccount":true})"}).body)
          .value();
  ASSERT_EQ(service
                .Handle({"BindEmail", owner.sessionTicket,
                         R"({"username":"owner","email":"owner@example.org","password":"secret 1"})", "127.0.0.8"})
                .status,
            200);

  std::vector<int> flood;
  const std::string guess = Post("SignInWithEmail", R"({"email":"nobody@example.org","password":"guess"})");
  for (int count = 0; count < kFlood; ++count) {
    flood.push_back(ConnectFrom("127.0.0.7", port));
    send(flood.back(), guess.data(), guess.size(), MSG_NOSIGNAL);
  }
  std::vector<std::string> honest;
  const std::string signIn = Post("SignInWithEmail", R"({"email":"owner@example.org","password":"secret 1"})");
  for (int attempt = 0; attempt < 5; ++attempt) honest.push_back(AskOnce("127.0.0.8", port, signIn).substr(0, 12));
  EXPECT_THAT(honest, testing::Each(testing::StrEq("HTTP/1.1 200")));

  int refusedAtOnce = 0;
  for (const int socket : flood) {
    refusedAtOnce += Ask(socket, "").find("from your network at once") != std::string::npos;
    close(socket);
  }
  EXPECT_GT(refusedAtOnce, kFlood / 2);
}

// A call that waits on PostgreSQL, here for a lock that an operator holds, holds up no other connection, not even one
// that the same event thread reads.
TEST(HttpOnPostgres, ACallThatWaitsOnTheDatabaseHoldsUpNoOtherConnection) {
  const std::string database = NewPostgresSchema();
  if (database.empty()) GTEST_SKIP() << "Run through scripts/with-postgres";
  service::Service service({.database = database, .rules = service::LoadRules(AssetsFolder()), .cheapPasswords = true});
  const service::HttpServer server(service, {.address = "127.0.0.1:0", .eventThreads = 1, .readingThreads = 2});
  const auto ann = FromJsonText<wire::SignInResult>(
                       service.Handle({"SignInWithCustomId", "", R"({"customId":"ann","createAccount":true})"}).body)
                       .value();

  const std::unique_ptr<service::Database> locker = service::OpenPostgres(database);
  locker->RunScript("BEGIN; LOCK TABLE mail IN ACCESS EXCLUSIVE MODE");
  const int waiting = ConnectFrom("127.0.0.11", server.Port());
  const wire::RunFunction poll{"GetMessages", Json::Object({{"BackendIdRequest", ann.playerId}}), ann.entity};
  const std::string request = Post(poll.kOperation, ToJsonText(poll), ann.sessionTicket);
  send(waiting, request.data(), request.size(), MSG_NOSIGNAL);
  for (int tries = 0; tries < 1000 && locker->Integer("SELECT COUNT(*) FROM pg_locks WHERE NOT granted") == 0;
       ++tries) {
    std::this_thread::sleep_for(10ms);
  }

  EXPECT_THAT(AskOnce("127.0.0.12", server.Port(), Post("GetNews", "{}", ann.sessionTicket)),
              testing::StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(AskOnce("127.0.0.12", server.Port(), "GET /healthz HTTP/1.1\r\nHost: tovake\r\n\r\n"),
              testing::StartsWith("HTTP/1.1 200"));
  locker->RunScript("COMMIT");
  const std::string polled = Ask(waiting, "");
  EXPECT_THAT(polled, testing::StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(polled, testing::HasSubstr(R"("result":[])"));
  close(waiting);
}

}  // namespace
}  // namespace tovake
