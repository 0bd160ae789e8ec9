#pragma once

#include <sys/socket.h>

#include <cerrno>

#include <chrono>
#include <future>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "platform/online/http_transport.h"

namespace tovake {

// Where a request for http:// goes, when nothing stands between this program and the service.
struct HttpAddress {
  std::string host;  // without the brackets of an IPv6 address
  std::string port;
  std::string target;  // the path and query, "/" at least

  // None for any other scheme, a user name in the URL, or a proxy configured for a host beyond this machine.
  static std::optional<HttpAddress> Direct(const std::string& url);
};

// HTTP/1.1 spoken over this program's own sockets: one connection a request at a time, kept for the next request to
// the same address. Only the name lookup of a host given by name runs beside the caller, on a thread of its own.
class PlainHttp {
 public:
  using Id = HttpTransport::Id;
  using Finished = std::vector<std::pair<Id, HttpResponse>>;
  // One address that a host name stands for.
  struct Endpoint {
    sockaddr_storage address{};
    socklen_t size = 0;
  };
  using Endpoints = std::vector<Endpoint>;

  PlainHttp() = default;
  PlainHttp(const PlainHttp&) = delete;
  ~PlainHttp();

  void Send(Id id, const HttpAddress& address, const HttpRequest& request);
  void Cancel(Id id);
  // Moves every request on as far as it goes, waiting at most `wait` for the sockets. Gives how many are still under
  // way.
  size_t Work(std::chrono::milliseconds wait = {});
  // The requests that have ended since the last call, answered or not.
  Finished TakeEnded();

 private:
  struct Exchange {
    enum class Stage { LookingUp, Connecting, Writing, Reading };

    Id id;
    std::string origin;  // host and port, which a kept connection must match
    std::string method;
    std::string request;
    Stage stage = Stage::LookingUp;
    std::future<Endpoints> lookup;
    Endpoints endpoints;
    size_t nextEndpoint = 0;
    int socket = -1;
    int lastError = ECONNREFUSED;  // of the last address tried
    short events = 0;              // of the last poll
    bool isKept = false;
    size_t sent = 0;

    std::string received;
    size_t bodyStart = 0;
    bool hasHead = false;
    int status = 0;
    std::optional<size_t> length;
    bool isChunked = false;
    bool closes = false;
    // A chunked body as far as it has been taken apart.
    std::string body;
    size_t chunkCursor = 0;
    bool isAtEnd = false;  // every chunk has come; the trailers have yet to
  };
  struct Idle {
    std::string origin;
    int socket;
    std::chrono::steady_clock::time_point since;
  };

  bool Advance(Exchange& exchange);
  void Connect(Exchange& exchange);
  bool Write(Exchange& exchange);
  bool Read(Exchange& exchange);
  // Ends the exchange with `response`; or, when a kept connection had gone before it answered, tries a new one.
  bool End(Exchange& exchange, HttpResponse response);
  void Close(int& socket);

  std::list<Exchange> exchanges;
  std::vector<Idle> idle;
  Finished ended;
};

}  // namespace tovake
