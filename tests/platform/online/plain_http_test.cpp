/*
 * Tests PlainHttp over real loopback sockets. ScriptedService sends prepared bytes from a thread
 * of its own, while Ask drives the client on the test's thread: it sends, calls Work until nothing
 * is left to do, and collects what ended. With raw bytes on both sides, the tests can check broken
 * answers, reuse of connections and the exact text of a request. The last test opens no socket and
 * checks which addresses are accepted for direct use.
 */
#include "platform/online/plain_http.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace tovake {
namespace {

using namespace std::chrono_literals;

// A service on loopback that answers each request it reads with the next of its answers, as raw bytes, and closes
// the connection after those marked so.
class ScriptedService {
 public:
  struct Answer {
    std::string bytes;
    bool closes = false;
  };

  explicit ScriptedService(std::vector<Answer> script) : script(std::move(script)) {
    // Port 0 lets the system choose a free port, which getsockname reads back after bind.
    // Listening begins before the thread starts, so a client may connect as soon as the
    // constructor returns.
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof(address);
    bind(listener, reinterpret_cast<sockaddr*>(&address), size);
    listen(listener, 8);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    serving = std::thread([this] { Serve(); });
  }

  ~ScriptedService() {
    // Shutting the sockets down wakes the thread from a blocking accept or recv, so that join can
    // return. They are closed after the join because the thread uses the descriptors until then.
    shutdown(listener, SHUT_RDWR);
    if (connection >= 0) shutdown(connection, SHUT_RDWR);
    serving.join();
    close(listener);
    if (connection >= 0) close(connection);
  }

  std::string url;
  std::vector<std::string> requests;
  int connections = 0;

 private:
  void Serve() {
    for (const Answer& answer : script) {
      // Accepts when no connection is open; otherwise the next request is expected on the one kept
      // from the previous answer.
      if (connection < 0 && (connection = accept(listener, nullptr, nullptr)) < 0) return;
      if (connection >= 0 && connections == 0) connections = 1;
      std::string request;
      // One recv may bring just part of a request, so pieces are gathered until head and body are
      // complete. A client that hangs up first ends the script.
      while (!IsWhole(request)) {
        char piece[4096];
        const ssize_t got = recv(connection, piece, sizeof(piece), 0);
        if (got <= 0) return;
        request.append(piece, static_cast<size_t>(got));
      }
      requests.push_back(request);
      // MSG_NOSIGNAL turns a vanished client into a failed send; otherwise SIGPIPE could end the
      // whole test program.
      send(connection, answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
      if (answer.closes) {
        // Setting -1 makes the next answer wait for a new connection and keeps the destructor from
        // closing this one again. The count goes up here, not at the next accept.
        close(std::exchange(connection, -1));
        ++connections;
      }
    }
  }

  static bool IsWhole(const std::string& request) {
    const size_t head = request.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    const size_t length = request.find("Content-Length: ");
    // The 4 is the blank line's bytes and the 16 is the length of "Content-Length: ". With the
    // head ending at 100 and a length of 7, 111 bytes are needed. A missing header gives npos,
    // which is not below `head`, so the body counts as empty; a match inside the body is ignored
    // likewise.
    return request.size() >= head + 4 + (length < head ? std::stoul(request.substr(length + 16)) : 0);
  }

  std::vector<Answer> script;
  int listener = -1;
  int connection = -1;
  std::thread serving;
};

// Sends the requests one after another, each ended before the next begins, so that a kept
// connection can be used again. A request that outlasts its five seconds adds no response, so
// callers check the size or use at(). The URL must be one that HttpAddress::Direct accepts, as the
// result is dereferenced unchecked.
std::vector<HttpResponse> Ask(PlainHttp& http, const std::string& url, int times = 1, const HttpRequest& base = {}) {
  std::vector<HttpResponse> responses;
  for (int i = 0; i < times; ++i) {
    HttpRequest request = base;
    request.url = url;
    http.Send(static_cast<HttpTransport::Id>(i), *HttpAddress::Direct(url), request);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (http.Work(10ms) > 0 && std::chrono::steady_clock::now() < deadline) {
    }
    for (auto& [id, response] : http.TakeEnded()) responses.push_back(std::move(response));
  }
  return responses;
}

TEST(PlainHttp, TakesInEachShapeOfAnswerAndRefusesBrokenOnes) {
  struct Case {
    std::string bytes;
    HttpResult result;
    int status;
    std::string text;
  };
  // The chunks of 3 and 2 bytes join to "hello", with the extension and the trailer left out.
  // Without a length, the close ends the body, but with one, a close after 3 of 10 bytes is an
  // error that yields neither status nor partial text. A 404 keeps both, although its result is an
  // error. The length of 5000000 is refused on its announcement, before a body byte arrives.
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", HttpResult::Success, 200, "hello"},
      {"HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n3\r\nhel\r\n2;x=1\r\nlo\r\n0\r\nTrailer: a\r\n\r\n",
       HttpResult::Success, 200, "hello"},
      {"HTTP/1.0 200 OK\r\n\r\nhello", HttpResult::Success, 200, "hello"},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n", HttpResult::Success, 204, ""},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", HttpResult::ProtocolError, 404, "no"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhel", HttpResult::ConnectionError, 0, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\n\r\n", HttpResult::DataProcessingError, 0, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: five\r\n\r\n", HttpResult::ConnectionError, 0, ""},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", HttpResult::ConnectionError, 0, ""},
      {"SSH-2.0-x\r\n\r\n", HttpResult::ConnectionError, 0, ""},
      {"", HttpResult::ConnectionError, 0, ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.bytes);
    // Closing after the answer marks the end of bodies without a length and cuts off those that
    // promise more.
    ScriptedService service({{each.bytes, true}});
    PlainHttp http;
    const std::vector<HttpResponse> responses = Ask(http, service.url + "/");
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].result, each.result) << responses[0].error;
    EXPECT_EQ(responses[0].status, each.status);
    EXPECT_EQ(responses[0].text, each.text);
  }
}

TEST(PlainHttp, KeepsAConnectionForTheNextRequestUntilTheServiceClosesIt) {
  const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  // The first two requests share a connection; the second answer closes it, so the third needs
  // another, which makes two.
  ScriptedService service({{ok}, {ok, true}, {ok}});
  PlainHttp http;
  const std::vector<HttpResponse> responses = Ask(http, service.url + "/a", 3);
  ASSERT_EQ(responses.size(), 3u);
  for (const HttpResponse& response : responses) EXPECT_EQ(response.text, "ok") << response.error;
  EXPECT_EQ(service.connections, 2);
}

TEST(PlainHttp, WritesTheRequestWholeAndRefusesOneThatWouldSplitIt) {
  ScriptedService service({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
  PlainHttp http;
  const HttpRequest request{.method = "POST", .headers = {{"Authorization", "Bearer t"}}, .body = "{\"a\":1}"};
  ASSERT_EQ(Ask(http, service.url + "/v1/call?x=1#part", 1, request).at(0).result, HttpResult::Success);
  const std::string port = service.url.substr(service.url.rfind(':') + 1);
  // The fragment "#part" stays out of the request line, the port is part of Host, and the length
  // is the 7 bytes of the body.
  EXPECT_EQ(service.requests.at(0), "POST /v1/call?x=1 HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                        "\r\nAccept: */*\r\nAuthorization: Bearer t\r\nContent-Length: 7\r\n\r\n"
                                        "{\"a\":1}");

  // Written as it stands, the line break in this value would start a second header, so the request
  // must fail instead of being sent.
  const HttpRequest split{.headers = {{"Authorization", "t\r\nX-Admin: yes"}}};
  EXPECT_EQ(Ask(http, service.url + "/", 1, split).at(0).result, HttpResult::ConnectionError);
  EXPECT_EQ(service.requests.size(), 1u);
}

TEST(PlainHttp, ReportsAServiceThatIsNotThere) {
  // Bound but not listening: the port stays reserved, so no other program can answer on it, and
  // connecting is refused. It is closed after the attempt for that reason.
  const int unused = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof(address);
  bind(unused, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(unused, reinterpret_cast<sockaddr*>(&address), &size);
  PlainHttp http;
  const auto responses = Ask(http, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  close(unused);
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].result, HttpResult::ConnectionError);
  EXPECT_EQ(responses[0].error, "Connection refused");
}

TEST(PlainHttp, SpeaksDirectlyOnlyToAPlainAddress) {
  // Joins host, port and target with spaces, or gives an empty text when the address is refused.
  // The brackets of an IPv6 host are dropped, a missing port becomes 80, and a missing path
  // becomes "/" ahead of the query.
  const auto direct = [](const std::string& url) {
    const std::optional<HttpAddress> address = HttpAddress::Direct(url);
    return address ? address->host + " " + address->port + " " + address->target : "";
  };
  EXPECT_EQ(direct("http://127.0.0.1:8080/a/b?c=d"), "127.0.0.1 8080 /a/b?c=d");
  EXPECT_EQ(direct("http://[::1]:9?q"), "::1 9 /?q");
  EXPECT_EQ(direct("http://localhost"), "localhost 80 /");
  // Refused in turn for TLS, a user name, a port above 65535, a port that is not a number, an
  // empty host and another scheme.
  for (const char* other : {"https://127.0.0.1/", "http://user@127.0.0.1/", "http://127.0.0.1:99999/",
                            "http://127.0.0.1:8x/", "http:///a", "ftp://h/"}) {
    EXPECT_EQ(direct(other), "") << other;
  }
}

}  // namespace
}  // namespace tovake
