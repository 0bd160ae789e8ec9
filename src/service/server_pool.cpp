#include "service/server_pool.h"

#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "service/log.h"

namespace tovake::service {
namespace {

constexpr int64_t kPauseAfterFailure = 5000;

// The port that a bind to `wanted` gets; 0 when it is taken.
uint16_t ProbePort(uint16_t wanted) {
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(wanted)};
  socklen_t size = sizeof address;
  const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(probe);
  return bound ? ntohs(address.sin_port) : 0;
}

}  // namespace

// A match server faces the internet, so it is not told where the database is.
ServerPool::Server::Server(const ServerPoolOptions& options, uint16_t port)
    : port(port),
      process({options.program},
              {{"TOVAKE_BACKEND_URL", options.serviceUrl},
               {"TOVAKE_SERVER_KEY", options.key},
               {"TOVAKE_PORT", std::to_string(port)},
               {"TOVAKE_DATABASE", ""}},
              true) {}

ServerPool::~ServerPool() {
  for (Server& server : servers) {
    if (busy.contains(server.process.Id())) {
      server.process.LetGo();
    } else {
      server.process.Signal(SIGTERM);  // all at once, before waiting for each
    }
  }
}

void ServerPool::Refill(const std::set<int>& busyProcesses, int64_t now) {
  busy = busyProcesses;
  const auto isIdle = [&](const Server& server) { return !busyProcesses.contains(server.process.Id()); };
  std::erase_if(servers, [&](Server& server) {
    if (server.process.IsRunning()) return false;
    if (isIdle(server)) pausedUntil = now + kPauseAfterFailure;
    if (const int code = server.process.Wait()) Log("The match server on port {} ended with {}", server.port, code);
    return true;
  });

  while (now >= pausedUntil && std::ranges::count_if(servers, isIdle) < options.standingBy &&
         std::ssize(servers) < options.maximum) {
    const uint16_t port = FindFreePort();
    if (port == 0) return;
    servers.emplace_back(options, port);
  }
}

// A server binds its port only when it gets a match, so the ports promised to those standing by still look free.
uint16_t ServerPool::FindFreePort() const {
  for (int wanted = options.firstPort; wanted <= options.lastPort; ++wanted) {
    const uint16_t port = ProbePort(static_cast<uint16_t>(wanted));
    if (port != 0 && std::ranges::find(servers, port, &Server::port) == servers.end()) return port;
  }
  return 0;
}

}  // namespace tovake::service
