#pragma once

#include <deque>
#include <set>

#include "platform/online/wire/protocol.h"
#include "platform/scene/application.h"

namespace tovake {

class HttpClient;
struct HttpResponse;

using ServiceError = wire::Error;
using ServiceErrorCallback = std::function<void(const ServiceError&)>;
template <class Result>
using ServiceCallback = std::function<void(const Result&)>;

template <class Request>
concept SignsIn = requires(typename Request::Result result) { result.sessionTicket; };
template <class Request>
concept KeepsOrder = requires { Request::kKeepsOrder; };

// What a call does when the service is away: a refused connection, no answer in time, or a 503.
enum class Delivery {
  Once,  // it fails
  // It is sent again, with growing pauses, for as long as this program runs, and its callbacks hear only the answer
  // that ends it. Only for a write that the service takes twice as once.
  UntilAnswered,
};

// Whether the call failed for want of the service, rather than by its refusal: the same call may go through later.
bool IsServiceAway(const ServiceError& error);

// The connection to the backend service, reached as App().Get<ServiceClient>(). wire/ lists the requests.
class ServiceClient : public Object {
 public:
  ServiceClient();

  // Exactly one of the callbacks runs, in a later frame, unless the owner is gone by then; either may be empty. The
  // request goes through whatever becomes of the owner.
  template <class Request>
  void Call(Owner owner, const Request& request, ServiceCallback<typename Request::Result> onSuccess = {},
            ServiceErrorCallback onError = {}, Delivery delivery = Delivery::Once) {
    using Result = typename Request::Result;
    const auto read = [onSuccess = std::move(onSuccess)](const Json& answer) -> std::function<void()> {
      return [onSuccess, result = FromJson<Result>(answer)] {
        if (onSuccess) onSuccess(result);
      };
    };
    Submit({.operation = Request::kOperation,
            .body = ToJsonText(request),
            .signsIn = SignsIn<Request>,
            .keepsOrder = KeepsOrder<Request>,
            .owner = owner,
            .read = read,
            .onError = std::move(onError),
            .delivery = delivery});
  }

  // Sends a request again as it was made, perhaps by an earlier run, signed with the ticket that it was made with.
  // Requests sent again keep their order among those that must.
  void Resend(Owner owner, const char* operation, std::string body, std::string ticket, std::function<void()> onSuccess,
              ServiceErrorCallback onError) {
    Submit({.operation = operation,
            .body = std::move(body),
            .signsIn = false,
            .keepsOrder = true,
            .owner = owner,
            .read = [onSuccess = std::move(onSuccess)](const Json&) { return onSuccess; },
            .onError = std::move(onError),
            .ticket = std::move(ticket)});
  }

  bool IsSignedIn() const { return !sessionTicket.empty(); }
  // Whether a call that is sent until answered waits to be sent again, and how long the oldest of them has failed.
  bool IsRetrying() const { return !retryingSince.empty(); }
  double SecondsRetrying() const;
  // Of the signed-in player.
  const wire::EntityKey& Entity() const { return entity; }

  std::string url;  // TOVAKE_BACKEND_URL, or a service on this machine

 private:
  struct Exchange {
    const char* operation;
    std::string body;
    bool signsIn;
    bool keepsOrder;
    Owner owner;
    // Throws for an answer of the wrong shape; otherwise gives the call of the success callback.
    std::function<std::function<void()>(const Json& answer)> read;
    ServiceErrorCallback onError;
    std::string ticket;
    Delivery delivery = Delivery::Once;
    int failures = 0;
    double failingSince = 0;  // in unscaled seconds, while it is being sent again
  };

  void Submit(Exchange exchange);
  void Send(const Exchange& exchange);
  // Whether the exchange is to be sent again after this answer, which it then is, later.
  bool SendAgainLater(Exchange& exchange, const HttpResponse& response);
  void Receive(const Exchange& exchange, const HttpResponse& response);
  void AdoptSignIn(const Json& answer);

  HttpClient& http;
  std::string sessionTicket;
  wire::EntityKey entity;
  std::deque<Exchange> inOrder;  // the first is under way
  std::multiset<double> retryingSince;
};

}  // namespace tovake
