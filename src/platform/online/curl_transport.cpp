/*
 * Runs HTTP requests side by side through libcurl, which is opened while the program runs instead
 * of being linked. The transport keeps one multi handle as a pool and a list of transfers, each
 * owning its easy handle, its headers and the answer read so far. No thread of its own drives
 * them: transfers move on only inside Send, TakeFinished and Flush, so a caller has to keep
 * calling TakeFinished both to make progress and to collect the answers.
 */
#include "platform/online/curl_transport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <list>

namespace tovake {
namespace {

// libcurl and the dozens of libraries under it cost a program over 6 MiB of resident memory, so they are mapped only
// once a request needs them.
struct Curl {
  // None when the library is not installed.
  static const Curl* Load() {
    // Runs once, on the first call. A failure is remembered too, so later calls return null
    // without another try.
    static const std::optional<Curl> loaded = [&]() -> std::optional<Curl> {
      void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
      if (!library) return std::nullopt;
      Curl curl;
      const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        return function != nullptr;
      };
      // Stops at the first name that is not found. The pointers after it stay unset, which does no
      // harm as the whole table is then dropped.
      const bool isWhole =
          find(curl.global_init, "curl_global_init") && find(curl.easy_init, "curl_easy_init") &&
          find(curl.easy_setopt, "curl_easy_setopt") && find(curl.easy_getinfo, "curl_easy_getinfo") &&
          find(curl.easy_cleanup, "curl_easy_cleanup") && find(curl.easy_strerror, "curl_easy_strerror") &&
          find(curl.slist_append, "curl_slist_append") && find(curl.slist_free_all, "curl_slist_free_all") &&
          find(curl.multi_init, "curl_multi_init") && find(curl.multi_cleanup, "curl_multi_cleanup") &&
          find(curl.multi_add_handle, "curl_multi_add_handle") &&
          find(curl.multi_remove_handle, "curl_multi_remove_handle") &&
          find(curl.multi_perform, "curl_multi_perform") && find(curl.multi_poll, "curl_multi_poll") &&
          find(curl.multi_info_read, "curl_multi_info_read");
      if (!isWhole || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
      return curl;
    }();
    return loaded ? &*loaded : nullptr;
  }

  // Naming the functions inside decltype takes their types from the header without needing the
  // library at link time.
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
};

class Transfer {
 public:
  Transfer(const Curl& curl, CURLM* pool, HttpTransport::Id id, const HttpRequest& request)
      : id(id), handle(curl.easy_init()), curl(curl), pool(pool) {
    curl.easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // The options are variadic, so a number must be passed as a long: hence 1L here and the cast
    // of the body's size below.
    curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Sooner than the service closes an idle connection, so that a request never races with that.
    curl.easy_setopt(handle, CURLOPT_MAXAGE_CONN, 20L);
    if (request.body) {
      // The size goes first: COPYPOSTFIELDS copies that many bytes at once, and without it would
      // stop at the first zero byte.
      curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body->size()));
      curl.easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.body->data());
    }
    for (const auto& [name, value] : request.headers)
      headers = curl.slist_append(headers, (name + ": " + value).c_str());
    curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    // libcurl keeps this address, so a Transfer must not move while it lives. It can't be copied,
    // and std::list leaves its elements in place.
    curl.easy_setopt(handle, CURLOPT_WRITEDATA, &received);
    curl.multi_add_handle(pool, handle);
  }
  Transfer(const Transfer&) = delete;

  ~Transfer() {
    // The handle leaves the pool before it is cleaned up, and the headers go last, since libcurl
    // uses the list without copying it.
    curl.multi_remove_handle(pool, handle);
    curl.easy_cleanup(handle);
    curl.slist_free_all(headers);
  }

  // Call it once, as it moves the text out. Any HTTP status counts as answered: a 404 arrives here
  // with CURLE_OK.
  HttpResponse Finish(CURLcode outcome) {
    if (outcome != CURLE_OK) {
      return {.result = outcome == CURLE_WRITE_ERROR ? HttpResult::DataProcessingError : HttpResult::ConnectionError,
              .error = curl.easy_strerror(outcome)};
    }
    long status = 0;
    curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse::Answered(static_cast<int>(status), std::move(received));
  }

  const HttpTransport::Id id;
  CURL* const handle;

 private:
  static size_t Receive(char* piece, size_t, size_t size, void* target) {
    std::string& text = *static_cast<std::string*>(target);
    text.append(piece, size);
    // Returning less than was given makes libcurl end the transfer with CURLE_WRITE_ERROR, which
    // Finish reports as DataProcessingError. An answer of exactly kMaxAnswerBytes still passes;
    // one byte more does not.
    return text.size() <= HttpTransport::kMaxAnswerBytes ? size : 0;
  }

  const Curl& curl;
  CURLM* pool;
  curl_slist* headers = nullptr;
  std::string received;
};

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(const Curl& curl) : curl(curl), pool(curl.multi_init(), curl.multi_cleanup) {}

  void Send(Id id, const HttpRequest& request) override {
    transfers.emplace_back(curl, pool.get(), id, request);
    Work();
  }

  void Cancel(Id id) override {
    transfers.remove_if([&](const Transfer& transfer) { return transfer.id == id; });
  }

  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override {
    Work();
    std::vector<std::pair<Id, HttpResponse>> finished;
    int queued = 0;
    while (const CURLMsg* message = curl.multi_info_read(pool.get(), &queued)) {
      for (Transfer& transfer : transfers) {
        if (transfer.handle == message->easy_handle)
          finished.emplace_back(transfer.id, transfer.Finish(message->data.result));
      }
      // Destroys the transfer only after its result was read, since removing the handle from the
      // pool invalidates the message.
      Cancel(finished.back().first);
    }
    return finished;
  }

  void Flush() override {
    const auto deadline = std::chrono::steady_clock::now() + kFlushTime;
    // Each wait ends after 20 ms at the latest, so the deadline is checked even when no data
    // moves. Answers that arrive here stay queued for TakeFinished.
    while (Work() > 0 && std::chrono::steady_clock::now() < deadline)
      curl.multi_poll(pool.get(), nullptr, 0, 20, nullptr);
  }

 private:
  // How many transfers are still under way.
  int Work() {
    int running = 0;
    curl.multi_perform(pool.get(), &running);
    return running;
  }

  const Curl& curl;
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> pool;
  // Declared after the pool so that it is destroyed first: each Transfer still needs the pool to
  // take its handle out.
  std::list<Transfer> transfers;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() {
  const Curl* curl = Curl::Load();
  return curl ? std::make_unique<CurlTransport>(*curl) : nullptr;
}

}  // namespace tovake
