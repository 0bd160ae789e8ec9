#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tovake::service {

class Service;

struct HttpOptions {
  std::string address;    // host:port; port 0 takes any that is free
  unsigned threads = 64;  // that run operations
  // That read requests, and answer at once those that only read, each waiting while its call runs. At most `threads`.
  unsigned eventThreads = 8;
  std::string tlsCertificate;  // PEM; with the key, turns TLS on
  std::string tlsKey;
  // Several players may share an address behind one router, or a carrier's. 0 sets no limit.
  unsigned connectionsPerAddress = 512;
  // From a request's first line to its last byte, however steadily its sender dribbles it.
  unsigned requestSeconds = 10;
  // That a connection may wait for its next request.
  unsigned idleSeconds = 30;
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
