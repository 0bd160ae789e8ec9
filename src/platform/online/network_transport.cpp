#include "platform/online/curl_transport.h"
#include "platform/online/plain_http.h"

namespace tovake {
namespace {

// Plain HTTP on this program's own sockets; TLS and proxies through libcurl, loaded by the first request that needs
// them, which a dedicated server talking to a service beside it never makes.
class NetworkTransport final : public HttpTransport {
 public:
  void Send(Id id, const HttpRequest& request) override {
    if (const std::optional<HttpAddress> address = HttpAddress::Direct(request.url)) {
      return plain.Send(id, *address, request);
    }
    if (!curl) curl = MakeCurlTransport();
    if (!curl) {
      refused.emplace_back(id, HttpResponse{.error = "This address needs libcurl, which is not installed"});
      return;
    }
    curl->Send(id, request);
  }

  void Cancel(Id id) override {
    plain.Cancel(id);
    if (curl) curl->Cancel(id);
    std::erase_if(refused, [&](const auto& entry) { return entry.first == id; });
  }

  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override {
    plain.Work();
    std::vector<std::pair<Id, HttpResponse>> finished = plain.TakeEnded();
    std::ranges::move(refused, std::back_inserter(finished));
    refused.clear();
    if (curl) std::ranges::move(curl->TakeFinished(), std::back_inserter(finished));
    return finished;
  }

  void Flush() override {
    const auto deadline = std::chrono::steady_clock::now() + kFlushTime;
    while (plain.Work(std::chrono::milliseconds(20)) > 0 && std::chrono::steady_clock::now() < deadline) {
    }
    if (curl) curl->Flush();
  }

 private:
  PlainHttp plain;
  std::unique_ptr<HttpTransport> curl;
  std::vector<std::pair<Id, HttpResponse>> refused;
};

}  // namespace

std::shared_ptr<HttpTransport> MakeNetworkTransport() { return std::make_shared<NetworkTransport>(); }

}  // namespace tovake
