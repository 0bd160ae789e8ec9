/*
 * Sends JSON requests to the web API and returns the answer as plain text. GetRequest and
 * PostRequest build the request, and Send logs it, issues it and passes the outcome to the reply.
 */
#include "backend/social/web_request.h"

#include "platform/data/describe.h"
#include "platform/online/http_client.h"

namespace tovake {

void NetworkWebRequest::Describe(Type<NetworkWebRequest>& type) { type.Extends<Component>().FIELD(_debugUrl); }
REGISTER_TYPE(NetworkWebRequest);

void NetworkWebRequest::GetRequest(const std::string& functionName, const std::string& body, Reply<std::string> reply) {
  // The name is appended as it is, so _debugUrl must bring the separating slash.
  HttpRequest request{.method = "GET", .url = _debugUrl + functionName};
  // The headers describe a body, so a request without one goes out bare.
  if (!body.empty()) {
    request.headers = {{"Content-Type", "application/json"}, {"accept", "text/plain; charset=utf-8"}};
    request.body = body;
  }
  Send(request, std::move(reply));
}

void NetworkWebRequest::PostRequest(const std::string& functionName, const std::string& body,
                                    Reply<std::string> reply) {
  Send({"POST", _debugUrl + functionName, {{"Content-Type", "application/json"}}, body}, std::move(reply));
}

void NetworkWebRequest::Send(const HttpRequest& request, Reply<std::string> reply) {
  LogInfo("{}", request.url);
  if (request.body) LogInfo("{}", *request.body);
  // The call belongs to this component, while the copied reply still tests its own owner before it
  // runs a callback.
  App().Get<HttpClient>().Send(this, request, [reply](const HttpResponse& response) {
    if (response.result == HttpResult::Success) {
      LogInfo("Received: {}", response.text);
      reply.Succeed(response.text);
    } else {
      // Only the log tells the two kinds of failure apart; the caller gets the error text alone.
      LogError("{}{}", response.result == HttpResult::ProtocolError ? "HTTP Error: " : "Error: ", response.error);
      reply.Fail(response.error);
    }
    LogInfo("Disposing webRequest");
  });
}

}  // namespace tovake
