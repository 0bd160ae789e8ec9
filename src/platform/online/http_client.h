#pragma once

#include <map>

#include "platform/online/http_transport.h"
#include "platform/scene/object.h"

namespace tovake {

// Reached as App().Get<HttpClient>().
class HttpClient : public Object {
 public:
  static constexpr float kTimeOut = 10;  // seconds
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  ~HttpClient() override;

  // `done` runs once, in a later frame. The request goes through even if the owner is gone by then.
  void Send(Owner owner, const HttpRequest& request, Callback done);

 private:
  struct Pending {
    Owner owner;
    Callback done;
    float secondsLeft = kTimeOut;
  };

  void Poll();
  void Finish(HttpTransport::Id id, const HttpResponse& response);

  HttpTransport& transport;
  std::map<HttpTransport::Id, Pending> pending;
  HttpTransport::Id lastId = 0;
};

}  // namespace tovake
