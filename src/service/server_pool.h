#pragma once

#include <cstdint>
#include <list>
#include <set>

#include "service/child_process.h"

namespace tovake::service {

struct ServerPoolOptions {
  std::string program;
  std::string serviceUrl;
  std::string key;
  int standingBy = 2;
  int maximum = 64;
  // The UDP ports that a firewall lets through. Without a range, any free port.
  uint16_t firstPort = 0;
  uint16_t lastPort = 0;
};

// Keeps a few match servers standing by on this machine. For a fleet, systemd or Kubernetes does this instead.
class ServerPool {
 public:
  explicit ServerPool(ServerPoolOptions options) : options(std::move(options)) {}
  // Stops those standing by. Those playing a match play it to its end, as they do if this process dies, and report
  // it to the next service on the same database.
  ~ServerPool();

  // Replaces the servers that have exited or have been given a match.
  void Refill(const std::set<int>& busyProcesses, int64_t now);
  // Those that the pool leaves running when it goes; by default those last told busy.
  void LetPlayOn(const std::set<int>& playingProcesses) { busy = playingProcesses; }

 private:
  struct Server {
    Server(const ServerPoolOptions& options, uint16_t port);

    uint16_t port;
    ChildProcess process;
  };

  uint16_t FindFreePort() const;

  ServerPoolOptions options;
  std::list<Server> servers;
  std::set<int> busy;  // as last told
  int64_t pausedUntil = 0;
};

}  // namespace tovake::service
