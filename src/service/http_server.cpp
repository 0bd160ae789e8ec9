#include "service/http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/text/strings.h"
#include "service/service.h"

namespace tovake::service {
namespace {

using wire::ErrorCode;

constexpr unsigned kMaxConnections = 30000;
constexpr unsigned kIdleSeconds = 30;
constexpr size_t kHeaderBytes = 8 * 1024;
constexpr size_t kMaxDiscardedBytes = 8 * kMaxBodyBytes;
constexpr unsigned kEventThreads = 8;
constexpr unsigned kSlowThreads = 2;
constexpr size_t kMaxSlowBacklog = 64;

// One request, from its headers to its answer.
struct Exchange {
  Request request;
  size_t bytesReceived = 0;
  std::optional<Response> response;
};

// Threads that run operations, so that one that waits for the database or the disk stalls nobody who shares its event
// thread with it. A few costly operations have a lane of their own, whose backlog is short.
class Lane {
 public:
  Lane(unsigned threadCount, size_t maxBacklog) : maxBacklog(maxBacklog) {
    for (unsigned count = 0; count < threadCount; ++count) threads.emplace_back([this] { Work(); });
  }
  ~Lane() { Drain(); }

  bool TryAdd(std::function<void()> job) {
    const std::lock_guard guard(lock);
    if (closed || jobs.size() >= maxBacklog) return false;
    jobs.push_back(std::move(job));
    changed.notify_one();
    return true;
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
      changed.wait(guard, [this] { return closed || !jobs.empty(); });
      if (jobs.empty()) return;
      const std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      guard.unlock();
      job();
    }
  }

  const size_t maxBacklog;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  bool closed = false;
  std::vector<std::jthread> threads;
};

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
unsigned RaiseConnectionLimit() {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  constexpr rlim_t kKeptForOtherUses = 128;
  return static_cast<unsigned>(std::min<rlim_t>(kMaxConnections, files.rlim_cur - kKeptForOtherUses));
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

MHD_Result Send(MHD_Connection* connection, Response& response) {
  MHD_Response* answer =
      MHD_create_response_from_buffer(response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  const MHD_Result queued = MHD_queue_response(connection, response.status, answer);
  MHD_destroy_response(answer);
  return queued;
}

}  // namespace

class HttpServer::Daemon {
 public:
  Daemon(Service& service, const HttpOptions& options)
      : service(service), lane(options.threads, kMaxConnections), slowLane(kSlowThreads, kMaxSlowBacklog) {
    const auto address = Resolve(options.address);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    const auto pointer = [](const void* data) { return const_cast<void*>(data); };
    std::vector<MHD_OptionItem> items{
        {MHD_OPTION_SOCK_ADDR, 0, address->ai_addr},
        {MHD_OPTION_CONNECTION_LIMIT, RaiseConnectionLimit(), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, kHeaderBytes, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompleted), nullptr},
    };
    if (const unsigned events = std::min(options.threads, kEventThreads); events > 1) {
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
        MHD_start_daemon(flags, 0, nullptr, nullptr, &OnRequest, this, MHD_OPTION_ARRAY, items.data(), MHD_OPTION_END);
    if (!daemon) {
      const bool blameTls = (flags & MHD_USE_TLS) && errno != EADDRINUSE && errno != EACCES;
      throw std::runtime_error("Cannot listen on " + options.address + ": " +
                               (blameTls ? "the certificate or its key is not valid" : std::strerror(errno)));
    }
  }

  // The library must not be stopped while a connection is suspended.
  ~Daemon() {
    lane.Drain();
    slowLane.Drain();
    MHD_stop_daemon(daemon);
  }

  uint16_t Port() const { return MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port; }

 private:
  // Called once with the headers, once for each piece of the body, and then until an answer is queued.
  static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* path, const char* method, const char*,
                              const char* piece, size_t* pieceSize, void** state) {
    if (!*state) {
      *state = new Exchange;
      return MHD_YES;
    }
    Exchange& exchange = *static_cast<Exchange*>(*state);
    if (const size_t size = std::exchange(*pieceSize, 0)) {
      // A body that is too large is read on for a while, so that its sender gets to see the refusal.
      if (exchange.bytesReceived <= kMaxBodyBytes) exchange.request.body.append(piece, size);
      exchange.bytesReceived += size;
      return exchange.bytesReceived <= kMaxDiscardedBytes ? MHD_YES : MHD_NO;
    }
    if (!exchange.response && !static_cast<Daemon*>(self)->Route(connection, method, path, exchange)) return MHD_YES;
    return Send(connection, *exchange.response);
  }

  static void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(std::exchange(*state, nullptr));
  }

  // False when the answer will come later.
  bool Route(MHD_Connection* connection, std::string_view method, std::string_view path, Exchange& exchange) {
    if (method == "GET" && path == "/healthz") {
      const std::string problem = service.Problem();
      exchange.response = problem.empty() ? Response{.body = "{}"} : Response::Of({ErrorCode::Unavailable, problem});
      return true;
    }
    if (method != "POST" || !path.starts_with(wire::kOperationPath)) {
      exchange.response = Response::Of({ErrorCode::NotFound, "Call an operation with POST /v1/<operation>."});
      return true;
    }
    exchange.request.operation = path.substr(wire::kOperationPath.size());
    exchange.request.ticket = BearerTicket(connection);
    exchange.request.peerAddress = PeerAddress(connection);
    if (Service::IsSlow(exchange.request.operation)) {
      Defer(connection, exchange, slowLane);
      return false;
    }
    // Most calls only read, and are quicker answered at once than handed on.
    exchange.response = service.HandleIfItOnlyReads(exchange.request);
    if (exchange.response) return true;
    Defer(connection, exchange, lane);
    return false;
  }

  void Defer(MHD_Connection* connection, Exchange& exchange, Lane& chosen) {
    MHD_suspend_connection(connection);
    const auto answer = [connection, &exchange](Response response) {
      exchange.response = std::move(response);
      MHD_resume_connection(connection);
    };
    if (!chosen.TryAdd([this, answer, &exchange] { answer(service.Handle(exchange.request)); })) {
      answer(Response::Of({ErrorCode::Unavailable, "The service is busy. Please try again."}));
    }
  }

  Service& service;
  Lane lane;
  Lane slowLane;
  MHD_Daemon* daemon = nullptr;
};

HttpServer::HttpServer(Service& service, const HttpOptions& options)
    : daemon(std::make_unique<Daemon>(service, options)) {}

HttpServer::~HttpServer() = default;

uint16_t HttpServer::Port() const { return daemon->Port(); }

}  // namespace tovake::service
