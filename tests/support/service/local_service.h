// The real service in this process, on a virtual clock and with the same ids on every run.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "platform/online/http_transport.h"
#include "platform/online/wire/hosting.h"
#include "platform/online/wire/matchmaking.h"
#include "platform/online/wire/progress.h"
#include "service/service.h"

namespace tovake {

// Someone who has signed in: a player, or a match server.
struct Caller {
  std::string id;
  std::string ticket;
  wire::EntityKey entity;
  std::string address = "127.0.0.1";  // that the direct calls come from
};

class LocalService {
 public:
  static constexpr const char* kServerKey = "key for tests";

  // Whom the service takes at their word, as in development mode.
  enum class Trust {
    Scenes,    // the test's own direct calls, which set its scene as a developer would; the game is held to the rules
    Everyone,  // the service is in development mode, as for the development tools
    Nobody,    // the test's direct calls too are a player's, held to the rules
  };

  // Instances that share a database need different seeds.
  explicit LocalService(const std::string& database = ":memory:", uint64_t seed = 1, Trust trust = Trust::Scenes);

  // Moves the clock on, doing the maintenance that falls due.
  void Advance(double seconds);

  // To connect an Application: App().Provide<HttpTransport>(local.MakeTransport()).
  std::shared_ptr<HttpTransport> MakeTransport();
  bool isDown = false;                        // connections are refused
  bool isSilent = false;                      // requests vanish
  std::set<std::string> failingOperations;    // these operations and cloud functions answer 503
  std::function<bool()> losesRequest;         // asked for each request, and again for its answer
  std::map<std::string, double> latencies;    // seconds that these take to arrive; others take a frame
  std::vector<std::string> servedOperations;  // through transports, oldest first

  // Direct calls, to set a scene or to check one. A refusal throws.
  Caller SignIn(const std::string& customId);
  Caller StartServer();
  template <class Request>
  typename Request::Result Call(const Caller& caller, const Request& request) {
    return FromJson<typename Request::Result>(Expect(Send(caller, request)));
  }
  Json Run(const Caller& caller, const std::string& function, Json::Members arguments = {});
  void MakeFriends(const Caller& a, const Caller& b);
  void SetTitleData(const std::string& key, const std::string& value);

  // The HTTP status, for a call that may be refused.
  template <class Request>
  int Status(const Caller& caller, const Request& request) {
    return Send(caller, request).status;
  }
  static wire::RunFunction Function(const Caller& caller, const std::string& name, Json::Members arguments = {});

  std::atomic<int64_t> now = 1'800'000'000'000;
  service::Service service;

 private:
  template <class Request>
  service::Response Send(const Caller& caller, const Request& request) {
    return service.Handle(
        {Request::kOperation, caller.ticket, ToJsonText(request), caller.address, trust == Trust::Scenes});
  }
  static Json Expect(const service::Response& response);

  Trust trust;
  double millisecondsOwed = 0;
};

}  // namespace tovake
