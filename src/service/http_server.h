#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "service/guard/limits.h"

namespace tovake::service {

class Service;

struct HttpOptions {
  std::string address;    // host:port; port 0 takes any that is free
  unsigned threads = 64;  // that run operations which write
  // That read requests and, without reading threads, answer at once the operations that only read, each waiting while
  // its call runs. At most `threads`.
  unsigned eventThreads = 8;
  // That answer the operations which only read in place of the event threads, for a database over the network: a
  // thread that waits out a call's round trips would stall every other connection that it holds. None for a file.
  unsigned readingThreads = 0;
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
