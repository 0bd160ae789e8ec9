#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovake {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
};

enum class HttpResult {
  Success,
  ConnectionError,
  ProtocolError,        // the server answered with an error status
  DataProcessingError,  // its answer could not be taken in
};

struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  int status = 0;
  std::string text;
  std::string error;
  bool timedOut = false;

  static HttpResponse Answered(int status, std::string text) {
    if (status < 400) return {HttpResult::Success, status, std::move(text)};
    return {HttpResult::ProtocolError, status, std::move(text), "HTTP status " + std::to_string(status)};
  }
};

// Carries HttpClient's requests: the network, unless a test provides another. Only `Flush` may block.
class HttpTransport {
 public:
  using Id = uint64_t;

  // The longest body of an answer that a transport of the network takes in.
  static constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;

  virtual ~HttpTransport() = default;

  virtual void Send(Id id, const HttpRequest& request) = 0;
  virtual void Cancel(Id id) = 0;
  virtual std::vector<std::pair<Id, HttpResponse>> TakeFinished() = 0;
  // Gives the requests of a program that is quitting a moment to get out.
  virtual void Flush() = 0;
};

std::shared_ptr<HttpTransport> MakeNetworkTransport();

}  // namespace tovake
