#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "service/guard/limits.h"

namespace tovake::service {

class Service;

struct HttpOptions {
  std::string address;    // host:port; port 0 takes any that is free
  unsigned threads = 64;  // that run operations
  // That read requests, and answer at once those that only read, each waiting while its call runs. At most `threads`.
  unsigned eventThreads = 8;
  std::string tlsCertificate;  // PEM; with the key, turns TLS on
  std::string tlsKey;
  // Tests make these smaller. The connections are also bounded by the descriptors that the process may open.
  unsigned connections = limits::kConnections;
  unsigned connectionsPerAddress = limits::kConnectionsPerAddress;  // 0 sets no limit
  unsigned pressedConnectionsPerAddress = limits::kPressedConnectionsPerAddress;
  unsigned requestSeconds = limits::kRequestSeconds;
  unsigned idleSeconds = limits::kIdleSeconds;
};

// Serves a Service on its own threads, from construction to destruction. Throws when it cannot listen.
class HttpServer {
 public:
  HttpServer(Service& service, const HttpOptions& options);
  ~HttpServer();

  uint16_t Port() const;

 private:
  class Daemon;
  std::unique_ptr<Daemon> daemon;
};

}  // namespace tovake::service
