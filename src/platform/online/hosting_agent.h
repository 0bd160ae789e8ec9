#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/event.h"

namespace tovake {

namespace wire {
struct Error;
struct ServerOrders;
}  // namespace wire

struct SessionConfig {
  std::string SessionId;
  std::optional<std::vector<std::string>> InitialPlayers;  // the match's humans
};

// A dedicated server's side of the service, reached as App().Get<HostingAgent>(). It registers the server, fetches it a
// match, and quits the Application when the service finds that nobody came.
class HostingAgent : public Object {
 public:
  HostingAgent();

  // Keeps trying for as long as the service is away.
  void Start();
  void ReadyForPlayers() { isReady = true; }
  // "serverId" once registered and "sessionId" once active. Never a secret.
  const std::map<std::string, std::string>& GetConfigSettings() const { return settings; }

  // Raised once each, in this order, when the server is given its match.
  Event<const SessionConfig&> SessionConfigUpdatedEvent;
  Event<> ServerActiveEvent;

  std::string serverKey;  // TOVAKE_SERVER_KEY

 private:
  void Report();
  void Obey(const wire::ServerOrders& orders);
  void OnFailure(const wire::Error& error);
  void ReportAgainIn(float seconds);

  std::map<std::string, std::string> settings;
  std::string lastFailure;
  bool isStarted = false;
  bool isRegistered = false;
  bool isReady = false;
  bool isActive = false;
};

}  // namespace tovake
