#include <curl/curl.h>

#include <chrono>
#include <list>

#include "platform/online/http_transport.h"

namespace tovake {
namespace {

constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;
constexpr std::chrono::milliseconds kFlushTime{700};

class Transfer {
 public:
  Transfer(CURLM* pool, HttpTransport::Id id, const HttpRequest& request) : id(id), pool(pool) {
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Sooner than the service closes an idle connection, so that a request never races with that.
    curl_easy_setopt(handle, CURLOPT_MAXAGE_CONN, 20L);
    if (request.url.starts_with("http://127.") || request.url.starts_with("http://localhost:")) {
      curl_easy_setopt(handle, CURLOPT_PROXY, "");
    }
    if (request.body) {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body->size()));
      curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.body->data());
    }
    for (const auto& [name, value] : request.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &received);
    curl_multi_add_handle(pool, handle);
  }
  Transfer(const Transfer&) = delete;

  ~Transfer() {
    curl_multi_remove_handle(pool, handle);
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
  }

  HttpResponse Finish(CURLcode outcome) {
    if (outcome != CURLE_OK) {
      return {.result = outcome == CURLE_WRITE_ERROR ? HttpResult::DataProcessingError : HttpResult::ConnectionError,
              .error = curl_easy_strerror(outcome)};
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse::Answered(static_cast<int>(status), std::move(received));
  }

  const HttpTransport::Id id;
  CURL* const handle = curl_easy_init();

 private:
  static size_t Receive(char* piece, size_t, size_t size, void* target) {
    std::string& text = *static_cast<std::string*>(target);
    text.append(piece, size);
    return text.size() <= kMaxAnswerBytes ? size : 0;
  }

  CURLM* pool;
  curl_slist* headers = nullptr;
  std::string received;
};

class NetworkTransport final : public HttpTransport {
 public:
  void Send(Id id, const HttpRequest& request) override {
    transfers.emplace_back(pool.get(), id, request);
    Work();
  }

  void Cancel(Id id) override {
    transfers.remove_if([&](const Transfer& transfer) { return transfer.id == id; });
  }

  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override {
    Work();
    std::vector<std::pair<Id, HttpResponse>> finished;
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(pool.get(), &queued)) {
      for (Transfer& transfer : transfers) {
        if (transfer.handle == message->easy_handle)
          finished.emplace_back(transfer.id, transfer.Finish(message->data.result));
      }
      Cancel(finished.back().first);
    }
    return finished;
  }

  void Flush() override {
    const auto deadline = std::chrono::steady_clock::now() + kFlushTime;
    while (Work() > 0 && std::chrono::steady_clock::now() < deadline)
      curl_multi_poll(pool.get(), nullptr, 0, 20, nullptr);
  }

 private:
  // How many transfers are still under way.
  int Work() {
    int running = 0;
    curl_multi_perform(pool.get(), &running);
    return running;
  }

  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> pool{curl_multi_init(), curl_multi_cleanup};
  std::list<Transfer> transfers;
};

}  // namespace

std::shared_ptr<HttpTransport> MakeNetworkTransport() {
  [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  return std::make_shared<NetworkTransport>();
}

}  // namespace tovake
