/*
 * Turns typed requests into HTTP posts to the backend service and brings each answer back to its
 * owner's callbacks. Submit fixes the ticket and either sends at once or queues; Send posts and,
 * when the answer comes, lets SendAgainLater decide whether to repeat the call before Receive
 * reports it. Calls that keep their order share one queue whose front alone is under way, and the
 * next leaves when the front has its final answer. A successful sign-in replaces the ticket that
 * later calls are signed with.
 */
#include "platform/online/service_client.h"

#include <algorithm>
#include <cstdlib>

#include "platform/online/http_client.h"
#include "platform/online/service_directory.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

using wire::ErrorCode;

// Pauses between sends of a call that is sent until answered double up to this.
constexpr float kLongestResendPause = 30;

// An empty setting counts as none. Trailing slashes go because Send appends the operation's path
// directly.
std::string ConfiguredUrl() {
  const char* setting = std::getenv("TOVAKE_BACKEND_URL");
  std::string url = setting && *setting ? setting : std::string("http://") + wire::kDefaultAddress;
  while (url.ends_with('/')) url.pop_back();
  return url;
}

ServiceError BadAnswer() { return {ErrorCode::BadAnswer, "The server's answer could not be read."}; }

// For responses that did not succeed. A timeout is looked at first, then a failed connection;
// otherwise the body should hold the service's own error, and one that cannot be parsed becomes
// BadAnswer.
ServiceError ErrorOf(const HttpResponse& response) {
  if (response.timedOut) return {ErrorCode::TimedOut, "The server did not answer in time."};
  if (response.result == HttpResult::ConnectionError) {
    return {ErrorCode::Unreachable, "Cannot reach the server: " + response.error + "."};
  }
  return FromJsonText<ServiceError>(response.text).value_or(BadAnswer());
}

}  // namespace

bool IsServiceAway(const ServiceError& error) {
  return error.code == ErrorCode::Unreachable || error.code == ErrorCode::TimedOut ||
         error.code == ErrorCode::Unavailable;
}

ServiceClient::ServiceClient() : url(ConfiguredUrl()), http(App().Get<HttpClient>()) {}

void ServiceClient::Submit(Exchange exchange) {
  if (exchange.ticket.empty() && !exchange.signsIn && !IsSignedIn()) {
    if (!exchange.onError || App().IsQuitting()) return;
    const ServiceError error{ErrorCode::NotSignedIn, "You are not signed in."};
    // A timer of 0 rather than a direct call, so that the callback does not run inside the
    // caller's own Call.
    StartTimer(exchange.owner, 0, [onError = exchange.onError, error] { onError(error); }, TimeMode::Unscaled);
    return;
  }
  // Taken now, so that a write which waits its turn cannot land on an account that signs in meanwhile.
  if (exchange.ticket.empty()) exchange.ticket = sessionTicket;
  if (exchange.keepsOrder) inOrder.push_back(exchange);
  // A size of 1 means that nothing was waiting ahead of this one; otherwise the answer to the one
  // in front sends it.
  if (!exchange.keepsOrder || inOrder.size() == 1) Send(exchange);
}

void ServiceClient::Send(const Exchange& exchange) {
  HttpRequest request{.method = "POST",
                      .url = url + std::string(wire::kOperationPath) + exchange.operation,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = exchange.body};
  if (!exchange.signsIn) request.headers.emplace_back("Authorization", "Bearer " + exchange.ticket);
  http.Send(this, request, [this, exchange](const HttpResponse& response) {
    if (exchange.keepsOrder) {
      // One that is sent again stays first, so that none behind it overtakes it meanwhile.
      if (SendAgainLater(inOrder.front(), response)) return;
      inOrder.pop_front();
      if (!inOrder.empty()) Send(inOrder.front());
    } else if (Exchange again = exchange; SendAgainLater(again, response)) {
      return;
    }
    Receive(exchange, response);
  });
}

bool ServiceClient::SendAgainLater(Exchange& exchange, const HttpResponse& response) {
  const bool isAway = exchange.delivery == Delivery::UntilAnswered && response.result != HttpResult::Success &&
                      IsServiceAway(ErrorOf(response)) && !App().IsQuitting();
  if (!isAway) {
    // Erases through an iterator, because erasing by value would also remove other calls that
    // began to fail at the same time.
    if (exchange.failures > 0) retryingSince.erase(retryingSince.find(exchange.failingSince));
    return false;
  }
  if (exchange.failures++ == 0) {
    exchange.failingSince = App().clock.preciseUnscaledTime;
    retryingSince.insert(exchange.failingSince);
  }
  // Gives 2, 4, 8 and 16 seconds, then 32 cut to 30.
  const float pause = std::min(kLongestResendPause, static_cast<float>(1 << std::min(exchange.failures, 5)));
  // The timer belongs to the client, not to the exchange's owner, so the call is repeated even
  // when its owner has gone. The copy carries the failure count along.
  StartTimer(this, pause, [this, exchange] { Send(exchange); }, TimeMode::Unscaled);
  return true;
}

double ServiceClient::SecondsRetrying() const {
  // The set is sorted, so its first entry is the oldest failure.
  return retryingSince.empty() ? 0 : App().clock.preciseUnscaledTime - *retryingSince.begin();
}

void ServiceClient::Receive(const Exchange& exchange, const HttpResponse& response) {
  std::function<void()> report = [&] {
    if (exchange.onError) exchange.onError(response.result == HttpResult::Success ? BadAnswer() : ErrorOf(response));
  };
  if (response.result == HttpResult::Success) {
    try {
      const Json answer = Json::Parse(response.text);
      // Throws before a sign-in is adopted if the answer has the wrong shape, and only prepares
      // the success callback. That runs last, when the new ticket is already in place.
      auto reportSuccess = exchange.read(answer);
      if (exchange.signsIn) AdoptSignIn(answer);
      report = std::move(reportSuccess);
    } catch (const JsonError&) {  // NOLINT(bugprone-empty-catch)
      // `report` is still the one for an error.
    }
  }
  if (exchange.owner.IsAlive()) Guarded(exchange.owner.GetObject(), report);
}

void ServiceClient::AdoptSignIn(const Json& answer) {
  // A server's registration carries no entity, so it ends up with a default one.
  entity = FromJson<std::optional<wire::EntityKey>>(answer["entity"]).value_or(wire::EntityKey());
  sessionTicket = answer["sessionTicket"].AsString();
  if (!App().Find<SessionDirectory>()) App().Provide<SessionDirectory>(std::make_shared<ServiceDirectory>());
}

}  // namespace tovake
