#include "service/http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/resource.h>

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_map>

#include "platform/text/strings.h"
#include "service/service.h"

namespace tovake::service {
namespace {

using wire::ErrorCode;

using Clock = std::chrono::steady_clock;

constexpr auto kWatchInterval = std::chrono::milliseconds(250);

// One request, from its first line to its answer.
struct Exchange {
  Request request;
  bool hasHeaders = false;
  size_t bytesReceived = 0;
  std::optional<Response> response;
};

// Threads that run operations, so that one that waits for the database or the disk stalls nobody who shares its event
// thread with it. Jobs wait in lines, one for each key, and the lines take turns. The lane of the operations that hash
// a password keys them by address, so that a flood from one address holds up only itself.
class Lane {
 public:
  Lane(unsigned threadCount, size_t maxWaiting, size_t maxWaitingPerKey)
      : maxWaiting(maxWaiting), maxWaitingPerKey(maxWaitingPerKey) {
    for (unsigned count = 0; count < threadCount; ++count) threads.emplace_back([this] { Work(); });
  }
  ~Lane() { Drain(); }

  enum class Outcome { Added, KeyBusy, Busy };

  Outcome TryAdd(const std::string& key, std::function<void()> job) {
    {
      const std::lock_guard guard(lock);
      if (closed || waiting >= maxWaiting) return Outcome::Busy;
      std::deque<std::function<void()>>& line = lines[key];
      if (line.size() >= maxWaitingPerKey) return Outcome::KeyBusy;
      if (line.empty()) turns.push_back(key);
      line.push_back(std::move(job));
      ++waiting;
    }
    // Once the lock is let go, so that the thread woken need not wait for it.
    changed.notify_one();
    return Outcome::Added;
  }

  void Drain() {
    std::unique_lock guard(lock);
    closed = true;
    guard.unlock();
    changed.notify_all();
    threads.clear();
  }

 private:
  void Work() {
    while (true) {
      std::unique_lock guard(lock);
      changed.wait(guard, [this] { return closed || !turns.empty(); });
      if (turns.empty()) return;
      const std::string key = std::move(turns.front());
      turns.pop_front();
      std::deque<std::function<void()>>& line = lines[key];
      const std::function<void()> job = std::move(line.front());
      line.pop_front();
      --waiting;
      if (line.empty()) {
        lines.erase(key);
      } else {
        turns.push_back(key);
      }
      guard.unlock();
      job();
    }
  }

  const size_t maxWaiting;
  const size_t maxWaitingPerKey;
  std::mutex lock;
  std::condition_variable changed;
  std::unordered_map<std::string, std::deque<std::function<void()>>> lines;
  std::deque<std::string> turns;  // the keys with jobs waiting, next first
  size_t waiting = 0;
  bool closed = false;
  std::vector<std::jthread> threads;
};

uint32_t HostOf(const sockaddr* address) {
  return address && address->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr : 0;
}

uint32_t HostOf(MHD_Connection* connection) {
  return HostOf(MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)->client_addr);
}

// Knows every open connection. It closes those that run past their deadline: the library's own time-out counts from
// the last byte, so a sender that dribbles a header line now and then would keep a connection for ever. And it keeps
// the whole below the descriptors there are, with room for players who come meanwhile: under pressure it closes the
// oldest that have not sent a whole request, and then the oldest of the addresses that hold more than a small share.
class Watchdog {
 public:
  struct Bounds {
    unsigned connections;  // that the library admits
    unsigned pressedPerAddress;
  };

  explicit Watchdog(Bounds bounds)
      : pressure(static_cast<size_t>(bounds.connections * limits::kPressureShare)),
        relieved(static_cast<size_t>(bounds.connections * limits::kRelievedShare)),
        pressedPerAddress(bounds.pressedPerAddress),
        thread([this](std::stop_token stop) { Watch(stop); }) {}

  // Before a connection is made: under pressure, an address that holds its share gets no more.
  bool Admits(uint32_t host) {
    const std::lock_guard guard(lock);
    if (Open() < pressure) return true;
    Relieve();
    const auto held = perHost.find(host);
    return held == perHost.end() || held->second < pressedPerAddress;
  }

  // Each of the rest is called on the connection's own event thread.
  void Started(MHD_Connection* connection, Clock::duration allowed) {
    const int socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
    const uint32_t host = HostOf(connection);
    const std::lock_guard guard(lock);
    watched[connection] = {socket, host, Clock::now() + allowed, nextOrder++};
    ++perHost[host];
    Relieve();
  }
  void Extend(MHD_Connection* connection, Clock::duration allowed, bool isAnswering) {
    const std::lock_guard guard(lock);
    if (const auto found = watched.find(connection); found != watched.end()) {
      Watched& watch = found->second;
      if (!watch.isClosing) watch.deadline = Clock::now() + allowed;
      watch.hasAsked = watch.hasAsked || (watch.isAnswering && !isAnswering);
      watch.isAnswering = isAnswering;
    }
  }
  // Before the library closes the socket, so that no other connection's socket can be mistaken for it.
  void Closed(MHD_Connection* connection) {
    const std::lock_guard guard(lock);
    const auto found = watched.find(connection);
    if (found == watched.end()) return;
    if (const auto held = perHost.find(found->second.host); held != perHost.end() && --held->second == 0) {
      perHost.erase(held);
    }
    closing -= found->second.isClosing;
    watched.erase(found);
  }

 private:
  struct Watched {
    int socket;
    uint32_t host;
    Clock::time_point deadline;
    uint64_t order;         // of arrival
    bool hasAsked = false;  // a whole request came and was answered
    bool isAnswering = false;
    bool isClosing = false;
  };

  void Watch(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(kWatchInterval);
      const Clock::time_point now = Clock::now();
      const std::lock_guard guard(lock);
      for (auto& [connection, watch] : watched) {
        if (watch.deadline <= now && !watch.isClosing) Close(watch);
      }
      Relieve();
    }
  }

  // The library sees the connection end, and closes it on its own thread.
  void Close(Watched& watch) {
    shutdown(watch.socket, SHUT_RDWR);
    watch.deadline = Clock::time_point::max();
    watch.isClosing = true;
    ++closing;
  }

  size_t Open() const { return watched.size() - closing; }

  // Under the lock. Under pressure, closes connections, the least useful first, until those left are few enough. One
  // relief makes room for many connections, and one that found too little to close is not tried again at once.
  void Relieve() {
    const Clock::time_point now = Clock::now();
    if (Open() < pressure || now < nextRelief) return;
    std::vector<Watched*> idle;
    std::vector<Watched*> crowded;
    for (auto& [connection, watch] : watched) {
      if (watch.isClosing || watch.isAnswering) continue;
      if (!watch.hasAsked) {
        idle.push_back(&watch);
      } else if (perHost[watch.host] > pressedPerAddress) {
        crowded.push_back(&watch);
      }
    }
    std::ranges::sort(idle, {}, &Watched::order);
    for (auto watch = idle.begin(); watch != idle.end() && Open() > relieved; ++watch) Close(**watch);
    // Of an address over its share, its newest are kept.
    std::ranges::sort(crowded, std::greater(), &Watched::order);
    std::unordered_map<uint32_t, unsigned> kept;
    for (auto watch = crowded.begin(); watch != crowded.end() && Open() > relieved; ++watch) {
      if (++kept[(*watch)->host] > pressedPerAddress) Close(**watch);
    }
    if (Open() >= pressure) nextRelief = now + kWatchInterval;
  }

  const size_t pressure;
  const size_t relieved;
  const unsigned pressedPerAddress;
  std::mutex lock;
  std::unordered_map<MHD_Connection*, Watched> watched;
  std::unordered_map<uint32_t, unsigned> perHost;  // open connections of each address
  uint64_t nextOrder = 0;
  size_t closing = 0;  // shut down, and not yet closed by the library
  Clock::time_point nextRelief;
  std::jthread thread;  // last, so that it stops before the rest goes
};

// A body's end must be plain to every reader: two lengths that differ, or a length beside chunks, leave it to whoever
// reads, and a proxy and the service that disagreed could be handed one request inside another.
const char* LengthProblem(MHD_Connection* connection) {
  struct Lengths {
    std::optional<std::string> first;
    bool differ = false;
    bool isChunked = false;
  } lengths;
  const auto check = [](void* data, MHD_ValueKind, const char* key, const char* value) {
    Lengths& seen = *static_cast<Lengths*>(data);
    if (strcasecmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) seen.isChunked = true;
    if (strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) != 0) return MHD_YES;
    if (!seen.first) seen.first = value;
    seen.differ = seen.differ || *seen.first != value;
    return MHD_YES;
  };
  MHD_get_connection_values(connection, MHD_HEADER_KIND, check, &lengths);
  if (lengths.differ) return "The request has two different lengths.";
  if (lengths.first && lengths.isChunked) return "The request has both a length and chunks.";
  return nullptr;
}

std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> Resolve(const std::string& address) {
  const size_t colon = address.rfind(':');
  const int port = colon == std::string::npos ? -1 : ParseInt(address.substr(colon + 1)).value_or(-1);
  const addrinfo hints{.ai_flags = AI_PASSIVE, .ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  if (!std::in_range<uint16_t>(port) ||
      getaddrinfo(colon ? address.substr(0, colon).c_str() : nullptr, std::to_string(port).c_str(), &hints, &found)) {
    throw std::runtime_error("Cannot listen on \"" + address + "\": expected an IPv4 host:port");
  }
  return {found, freeaddrinfo};
}

// Every player holds a connection, and the usual soft limit is a thousand files.
unsigned RaiseConnectionLimit(unsigned wanted) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  constexpr rlim_t kKeptForOtherUses = 128;
  return static_cast<unsigned>(std::min<rlim_t>(wanted, files.rlim_cur - kKeptForOtherUses));
}

std::string PeerAddress(MHD_Connection* connection) {
  const sockaddr* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)->client_addr;
  char host[NI_MAXHOST] = "";
  getnameinfo(peer, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST);
  return host;
}

std::string BearerTicket(MHD_Connection* connection) {
  constexpr std::string_view kScheme = "Bearer ";
  const char* header = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
  return header && std::string_view(header).starts_with(kScheme) ? header + kScheme.size() : "";
}

// `last` closes the connection once the answer is sent, for a request whose end is in doubt.
MHD_Result Send(MHD_Connection* connection, Response& response, bool last = false) {
  MHD_Response* answer =
      MHD_create_response_from_buffer(response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  if (last) MHD_add_response_header(answer, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result queued = MHD_queue_response(connection, response.status, answer);
  MHD_destroy_response(answer);
  return queued;
}

}  // namespace

class HttpServer::Daemon {
 public:
  Daemon(Service& service, const HttpOptions& options)
      : service(service),
        requestTime(std::chrono::seconds(options.requestSeconds)),
        idleTime(std::chrono::seconds(options.idleSeconds)),
        lane(options.threads, limits::kWaiting, limits::kWaiting),
        readingLane(options.readingThreads > 0
                        ? std::make_unique<Lane>(options.readingThreads, limits::kWaiting, limits::kWaiting)
                        : nullptr),
        slowLane(std::max(2u, std::thread::hardware_concurrency()), limits::kSlowWaiting,
                 limits::kSlowWaitingPerAddress),
        connectionLimit(RaiseConnectionLimit(options.connections)),
        watchdog({connectionLimit, options.pressedConnectionsPerAddress}) {
    const auto address = Resolve(options.address);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    const auto pointer = [](const void* data) { return const_cast<void*>(data); };
    std::vector<MHD_OptionItem> items{
        {MHD_OPTION_SOCK_ADDR, 0, address->ai_addr},
        {MHD_OPTION_CONNECTION_LIMIT, connectionLimit, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, options.connectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, options.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits::kHeaderBytes, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompleted), this},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&OnConnection), this},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&OnFirstLine), this},
    };
    if (const unsigned events = std::min(options.threads, options.eventThreads); events > 1) {
      items.push_back({MHD_OPTION_THREAD_POOL_SIZE, events, nullptr});
    }
    if (!options.tlsCertificate.empty()) {
      flags |= MHD_USE_TLS;
      items.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, pointer(options.tlsCertificate.c_str())});
      items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, pointer(options.tlsKey.c_str())});
    }
    items.push_back({MHD_OPTION_END, 0, nullptr});

    errno = 0;
    daemon =
        MHD_start_daemon(flags, 0, &OnAccept, this, &OnRequest, this, MHD_OPTION_ARRAY, items.data(), MHD_OPTION_END);
    if (!daemon) {
      const bool blameTls = (flags & MHD_USE_TLS) && errno != EADDRINUSE && errno != EACCES;
      throw std::runtime_error("Cannot listen on " + options.address + ": " +
                               (blameTls ? "the certificate or its key is not valid" : std::strerror(errno)));
    }
  }

  // The library must not be stopped while a connection is suspended.
  ~Daemon() {
    if (readingLane) readingLane->Drain();  // first, since what it finds to write it hands on
    lane.Drain();
    slowLane.Drain();
    MHD_stop_daemon(daemon);
  }

  uint16_t Port() const { return MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port; }

 private:
  // Called once with the headers, once for each piece of the body, and then until an answer is queued.
  static MHD_Result OnRequest(void* data, MHD_Connection* connection, const char* path, const char* method, const char*,
                              const char* piece, size_t* pieceSize, void** state) {
    Daemon& self = *static_cast<Daemon*>(data);
    if (!*state) *state = new Exchange;  // made as the first line arrived, unless the library skipped that
    Exchange& exchange = *static_cast<Exchange*>(*state);
    if (!std::exchange(exchange.hasHeaders, true)) {
      const char* problem = LengthProblem(connection);
      if (!problem) return MHD_YES;
      exchange.response = Response::Of({ErrorCode::BadRequest, problem});
      return Send(connection, *exchange.response, true);
    }
    if (const size_t size = std::exchange(*pieceSize, 0)) {
      // A body that is too large is read on for a while, so that its sender gets to see the refusal.
      if (exchange.bytesReceived <= limits::kBodyBytes) exchange.request.body.append(piece, size);
      exchange.bytesReceived += size;
      return exchange.bytesReceived <= limits::kDiscardedBytes ? MHD_YES : MHD_NO;
    }
    if (!exchange.response) {
      self.watchdog.Extend(connection, std::chrono::milliseconds(limits::kAnswerDeadline), true);
      if (!self.Route(connection, method, path, exchange)) return MHD_YES;
    }
    return Send(connection, *exchange.response);
  }

  static void* OnFirstLine(void* data, const char*, MHD_Connection* connection) {
    Daemon& self = *static_cast<Daemon*>(data);
    self.watchdog.Extend(connection, self.requestTime, false);
    return new Exchange;
  }

  static void OnCompleted(void* data, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(std::exchange(*state, nullptr));
    Daemon& self = *static_cast<Daemon*>(data);
    self.watchdog.Extend(connection, self.idleTime, false);
  }

  static MHD_Result OnAccept(void* data, const sockaddr* address, socklen_t) {
    return static_cast<Daemon*>(data)->watchdog.Admits(HostOf(address)) ? MHD_YES : MHD_NO;
  }

  static void OnConnection(void* data, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode event) {
    Daemon& self = *static_cast<Daemon*>(data);
    if (event == MHD_CONNECTION_NOTIFY_STARTED) self.watchdog.Started(connection, self.idleTime);
    if (event == MHD_CONNECTION_NOTIFY_CLOSED) self.watchdog.Closed(connection);
  }

  // False when the answer will come later.
  bool Route(MHD_Connection* connection, std::string_view method, std::string_view path, Exchange& exchange) {
    if (method == "GET" && path == "/healthz") {
      if (readingLane) {
        Defer(connection, exchange, *readingLane, [this] { return Health(); });
        return false;
      }
      exchange.response = Health();
      return true;
    }
    if (method != "POST" || !path.starts_with(wire::kOperationPath)) {
      exchange.response = Response::Of({ErrorCode::NotFound, "Call an operation with POST /v1/<operation>."});
      return true;
    }
    exchange.request.operation = path.substr(wire::kOperationPath.size());
    exchange.request.ticket = BearerTicket(connection);
    exchange.request.peerAddress = PeerAddress(connection);
    const Request& request = exchange.request;
    if (Service::IsSlow(request.operation)) {
      Defer(connection, exchange, slowLane, [this, &request] { return service.Handle(request); });
      return false;
    }
    if (readingLane) {
      Defer(connection, exchange, *readingLane, [this, &request] { return service.HandleIfItOnlyReads(request); });
      return false;
    }
    // Most calls only read, and are quicker answered at once than handed on.
    exchange.response = service.HandleIfItOnlyReads(request);
    if (exchange.response) return true;
    Defer(connection, exchange, lane, [this, &request] { return service.HandleWrite(request); });
    return false;
  }

  Response Health() {
    const std::string problem = service.Problem();
    return problem.empty() ? Response{.body = "{}"} : Response::Of({ErrorCode::Unavailable, problem});
  }

  // What a lane runs for an exchange. Nothing when the operation has come to a write, which the writing lane then runs.
  using Job = std::function<std::optional<Response>()>;

  // Suspends the connection until `chosen` has run `job` and so answered the exchange.
  void Defer(MHD_Connection* connection, Exchange& exchange, Lane& chosen, Job job) {
    MHD_suspend_connection(connection);
    HandOn(connection, exchange, chosen, std::move(job));
  }

  // Operations that hash a password wait in a line for their address; the rest in one line.
  void HandOn(MHD_Connection* connection, Exchange& exchange, Lane& chosen, Job job) {
    const auto answer = [connection, &exchange](Response response) {
      exchange.response = std::move(response);
      MHD_resume_connection(connection);
    };
    const auto run = [this, connection, &exchange, answer, job = std::move(job)] {
      if (std::optional<Response> response = job()) return answer(std::move(*response));
      const Request& request = exchange.request;
      HandOn(connection, exchange, lane, [this, &request] { return service.HandleWrite(request); });
    };
    switch (chosen.TryAdd(&chosen == &slowLane ? exchange.request.peerAddress : std::string(), run)) {
      case Lane::Outcome::Added: return;
      case Lane::Outcome::KeyBusy:
        return answer(Response::Of({ErrorCode::TooManyAttempts, "Too many sign-ins from your network at once."}));
      case Lane::Outcome::Busy:
        return answer(Response::Of({ErrorCode::Unavailable, "The service is busy. Please try again."}));
    }
  }

  Service& service;
  const Clock::duration requestTime;
  const Clock::duration idleTime;
  Lane lane;                          // operations that write
  std::unique_ptr<Lane> readingLane;  // those that may only read, where event threads must not wait on the database
  Lane slowLane;
  const unsigned connectionLimit;
  Watchdog watchdog;
  MHD_Daemon* daemon = nullptr;
};

HttpServer::HttpServer(Service& service, const HttpOptions& options)
    : daemon(std::make_unique<Daemon>(service, options)) {}

HttpServer::~HttpServer() = default;

uint16_t HttpServer::Port() const { return daemon->Port(); }

}  // namespace tovake::service
