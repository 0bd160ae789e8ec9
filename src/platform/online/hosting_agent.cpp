#include "platform/online/hosting_agent.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/online/service_client.h"
#include "platform/online/wire/hosting.h"
#include "platform/scene/timers.h"

namespace tovake {
namespace {

constexpr float kStandbyInterval = 0.3f;
constexpr float kSlowInterval = 2;
// A server that ends leaves its unsent reports to the next; while the service may come back soon, it waits.
constexpr double kPatienceWithReports = 600;
constexpr float kQuitCheckInterval = 1;
constexpr double kPatienceWhenIdle = 600;

}  // namespace

HostingAgent::HostingAgent() {
  if (const char* key = std::getenv("TOVAKE_SERVER_KEY")) serverKey = key;
}

void HostingAgent::Start() {
  if (std::exchange(isStarted, true)) return;
  reports.TakeOverLeftovers();
  Report();
}

void HostingAgent::QuitWhenReported() {
  if (std::exchange(isQuitting, true)) return;
  if (!reports.IsEmpty() || App().Get<ServiceClient>().IsRetrying()) {
    LogInfo("Quitting once the service has taken this match's reports");
  }
  QuitOnceReported();
}

// The players' battle logs are written until the service answers, too.
void HostingAgent::QuitOnceReported() {
  const ServiceClient& service = App().Get<ServiceClient>();
  const double unanswered = std::max(reports.SecondsUnanswered(), service.SecondsRetrying());
  if ((reports.IsEmpty() && !service.IsRetrying()) || unanswered > kPatienceWithReports) return App().Quit();
  StartTimer(this, kQuitCheckInterval, [this] { QuitOnceReported(); }, TimeMode::Unscaled);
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
        ticket = registration.sessionTicket;
        settings["serverId"] = registration.serverId;
        Report();
      },
      onError);
}

void HostingAgent::Obey(const wire::ServerOrders& orders) {
  lastFailure.clear();
  failingSince = -1;
  ReportAgainIn(orders.sessionId.empty() ? kStandbyInterval : kSlowInterval);
  if (orders.shouldEnd) {
    LogInfo("The service has no more use for this server");
    QuitWhenReported();
  } else if (!orders.sessionId.empty() && !std::exchange(isActive, true)) {
    settings["sessionId"] = orders.sessionId;
    SessionConfigUpdatedEvent.Raise({orders.sessionId, orders.initialPlayers});
    ServerActiveEvent.Raise();
  }
}

void HostingAgent::OnFailure(const ServiceError& error) {
  if (error.RefusedCredentials()) {
    // A service that starts again forgets the servers that its last run left standing by, and their key.
    if (wasForgotten) {
      LogInfo("The service has started again without this server");
    } else {
      LogError("The service refused this server: set TOVAKE_SERVER_KEY to the service's key");
    }
    QuitWhenReported();
    return;
  }
  if (std::exchange(lastFailure, error.message) != error.message) LogWarning("Hosting agent: {}", error.Report());
  const double now = App().clock.preciseUnscaledTime;
  if (failingSince < 0) failingSince = now;
  // One standing by whose service is gone leaves the machine to those that a service starts.
  if (!isActive && now - failingSince > kPatienceWhenIdle) {
    LogInfo("The service has not answered for {} seconds", kPatienceWhenIdle);
    return QuitWhenReported();
  }
  // A server that the service has forgotten starts afresh, unless it is playing a match.
  if (error.code == wire::ErrorCode::NotSignedIn && !isActive) {
    isRegistered = false;
    wasForgotten = true;
  }
  ReportAgainIn(kSlowInterval);
}

void HostingAgent::ReportAgainIn(float seconds) {
  StartTimer(this, seconds, [this] { Report(); }, TimeMode::Unscaled);
}

}  // namespace tovake
