#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/online/report_outbox.h"
#include "platform/online/wire/protocol.h"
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
// match, sends the service its reports of the match, and quits the Application when the service finds that nobody
// came.
class HostingAgent : public Object {
 public:
  HostingAgent();

  // Keeps trying for as long as the service is away. Sends the reports that servers which ended before this one left
  // in its folder.
  void Start();
  void ReadyForPlayers() { isReady = true; }
  // "serverId" once registered and "sessionId" once active. Never a secret.
  const std::map<std::string, std::string>& GetConfigSettings() const { return settings; }

  // Raised once each, in this order, when the server is given its match.
  Event<const SessionConfig&> SessionConfigUpdatedEvent;
  Event<> ServerActiveEvent;

  // The service settles the players' results by these, so each is kept until the service has taken it.
  template <class Report>
  void SendReport(const Report& report) {
    reports.Send(Report::kOperation, ToJsonText(report), ticket);
  }
  // Quits the Application once its reports, and the calls that are sent until answered, are through, or once the
  // service has not answered them for a while: the next server started on this folder sends the reports then.
  void QuitWhenReported();
  // Until this is called, as in a test, reports are kept in memory only. Before Start.
  void KeepReportsIn(const std::string& folder) { reports.folder = folder; }

  std::string serverKey;  // TOVAKE_SERVER_KEY

 private:
  void Report();
  void Obey(const wire::ServerOrders& orders);
  void OnFailure(const wire::Error& error);
  void ReportAgainIn(float seconds);
  void QuitOnceReported();

  std::map<std::string, std::string> settings;
  std::string ticket;
  ReportOutbox reports;
  std::string lastFailure;
  double failingSince = -1;
  bool isStarted = false;
  bool isRegistered = false;
  bool isReady = false;
  bool isActive = false;
  bool isQuitting = false;
  bool wasForgotten = false;
};

}  // namespace tovake
