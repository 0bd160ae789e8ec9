#include "platform/online/hosting_agent.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/online/service_client.h"
#include "platform/online/wire/hosting.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

constexpr float kStandbyInterval = 0.3f;
constexpr float kSlowInterval = 2;

}  // namespace

HostingAgent::HostingAgent() {
  if (const char* key = std::getenv("TOVAKE_SERVER_KEY")) serverKey = key;
}

void HostingAgent::Start() {
  if (!std::exchange(isStarted, true)) Report();
}

void HostingAgent::Report() {
  auto& service = App().Get<ServiceClient>();
  const auto onError = [this](const ServiceError& error) { OnFailure(error); };
  if (isRegistered) {
    service.Call(
        this, wire::ServerHeartbeat{isReady}, [this](const wire::ServerOrders& orders) { Obey(orders); }, onError);
    return;
  }
  service.Call(
      this, wire::RegisterServer{serverKey, getpid()},
      [this](const wire::ServerRegistration& registration) {
        isRegistered = true;
        settings["serverId"] = registration.serverId;
        Report();
      },
      onError);
}

void HostingAgent::Obey(const wire::ServerOrders& orders) {
  lastFailure.clear();
  ReportAgainIn(orders.sessionId.empty() ? kStandbyInterval : kSlowInterval);
  if (orders.shouldEnd) {
    LogInfo("The service has no more use for this server");
    App().Quit();
  } else if (!orders.sessionId.empty() && !std::exchange(isActive, true)) {
    settings["sessionId"] = orders.sessionId;
    SessionConfigUpdatedEvent.Raise({orders.sessionId, orders.initialPlayers});
    ServerActiveEvent.Raise();
  }
}

void HostingAgent::OnFailure(const ServiceError& error) {
  if (error.RefusedCredentials()) {
    LogError("The service refused this server: set TOVAKE_SERVER_KEY to the service's key");
    App().Quit();
    return;
  }
  if (std::exchange(lastFailure, error.message) != error.message) LogWarning("Hosting agent: {}", error.Report());
  // A server that the service has forgotten starts afresh, unless it is playing a match.
  if (error.code == wire::ErrorCode::NotSignedIn && !isActive) isRegistered = false;
  ReportAgainIn(kSlowInterval);
}

void HostingAgent::ReportAgainIn(float seconds) {
  StartTimer(this, seconds, [this] { Report(); }, TimeMode::Unscaled);
}

}  // namespace tovake
