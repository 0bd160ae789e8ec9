/*
 * Sends HTTP requests and hands the answers to their callbacks for as long as the owners live.
 * Send files a callback under a rising id and passes the request to the transport. Poll, run in
 * the Online phase, collects answers, counts down the time left and ends overdue requests, both
 * through Finish.
 */
#include "platform/online/http_client.h"

#include "platform/scene/application.h"

namespace tovake {
namespace {

// Transfers move only between frames, so a long frame is not the server's fault.
constexpr float kLongestCountedFrame = 0.25f;

HttpTransport& FindTransport() {
  HttpTransport* provided = App().Find<HttpTransport>();
  return provided ? *provided : App().Provide<HttpTransport>(MakeNetworkTransport());
}

}  // namespace

HttpClient::HttpClient() : transport(FindTransport()) {
  App().Phase(FramePhase::Online).Subscribe(this, &HttpClient::Poll);
}

HttpClient::~HttpClient() { transport.Flush(); }

void HttpClient::Send(Owner owner, const HttpRequest& request, Callback done) {
  pending.emplace(++lastId, Pending{owner, std::move(done)});
  transport.Send(lastId, request);
}

void HttpClient::Poll() {
  if (pending.empty()) return;
  for (const auto& [id, response] : transport.TakeFinished()) Finish(id, response);

  for (auto& [id, request] : pending)
    request.secondsLeft -= std::min(App().clock.unscaledDeltaTime, kLongestCountedFrame);
  // Ids rise and requests start with equal time, so the first entry is the next to run out.
  while (!pending.empty() && pending.begin()->second.secondsLeft <= 0) {
    const HttpTransport::Id oldest = pending.begin()->first;
    transport.Cancel(oldest);
    Finish(oldest, {.error = "Request timed out", .timedOut = true});
  }
}

void HttpClient::Finish(HttpTransport::Id id, const HttpResponse& response) {
  // Taken out of the map first, since the callback may call Send.
  const Pending request = std::move(pending.extract(id).mapped());
  if (request.owner.IsAlive()) Guarded(request.owner.GetObject(), [&] { request.done(response); });
}

}  // namespace tovake
