// How every backend operation answers. It issues one request and returns. Later, on success, it updates its mirror,
// tells the caller and raises its event, in that order. The mirror and the event do not depend on the caller being
// alive.
#pragma once

#include "platform/online/service_client.h"
#include "platform/scene/routine.h"

namespace tovake::BackendModule {

// Stands in the log for a lobby's connection string, with which anyone could enter it.
inline constexpr const char* kHiddenSecret = "(hidden)";

// The caller's two callbacks, written in place as `{this, onSuccess, onError}`. Either may be left out.
template <class Result, class Failure = ServiceError>
struct Reply {
  void Succeed(const Result& result) const { Run(onSuccessCallback, result); }
  void Fail(const Failure& failure) const { Run(onErrorCallback, failure); }

  Owner owner = Owner::WholeRun();
  std::function<void(const Result&)> onSuccessCallback;
  std::function<void(const Failure&)> onErrorCallback;

 private:
  void Run(const auto& callback, const auto& argument) const {
    if (callback && owner.IsAlive()) Guarded(owner.GetObject(), [&] { callback(argument); });
  }
};

// For operations that report only an error's message.
template <class Result>
using TextReply = Reply<Result, std::string>;

// Lets a routine start several calls side by side, and then `co_await` each one's Answer().
template <class Result, class Failure = ServiceError>
class PendingCall {
 public:
  Reply<Result, Failure> MakeReply() const {
    return {Owner::WholeRun(), [state = state](const Result& result) { state->result = result; },
            [state = state](const Failure& failure) { state->failure = failure; }};
  }

  Routine Answer() const {
    while (!state->result && !state->failure) co_await NextFrame();
  }

  const std::optional<Result>& GetResult() const { return state->result; }
  const std::optional<Failure>& GetFailure() const { return state->failure; }

 private:
  struct State {
    std::optional<Result> result;
    std::optional<Failure> failure;
  };

  std::shared_ptr<State> state = std::make_shared<State>();  // outlives a routine that is stopped
};

namespace BackendErrorHandler {

using BackendErrorCallback = ServiceErrorCallback;

BackendErrorCallback StandardErrorCallback();
void LogErrorMessage(const ServiceError& error);

// The two error paths of the managers: the caller is told before the standard log lines, or after them and the report.
template <class Result, class Failure>
BackendErrorCallback ReplyThenLog(Reply<Result, Failure> reply) {
  return [reply](const ServiceError& error) {
    if constexpr (std::is_same_v<Failure, std::string>) {
      reply.Fail(error.message);
    } else {
      reply.Fail(error);
    }
    StandardErrorCallback()(error);
  };
}

template <class Result>
BackendErrorCallback LogThenReply(Reply<Result> reply, const char* headline = nullptr) {
  return [reply, headline](const ServiceError& error) {
    if (headline) LogError("{}", headline);
    LogError("{}", error.Report());
    StandardErrorCallback()(error);
    reply.Fail(error);
  };
}

}  // namespace BackendErrorHandler

// Issues a manager's request, whose handlers outlive any scene.
template <class Request>
void Send(const Request& request, ServiceCallback<typename Request::Result> onSuccess = {},
          ServiceErrorCallback onError = {}, Delivery delivery = Delivery::Once) {
  App().Get<ServiceClient>().Call(Owner::WholeRun(), request, std::move(onSuccess), std::move(onError), delivery);
}

}  // namespace tovake::BackendModule
