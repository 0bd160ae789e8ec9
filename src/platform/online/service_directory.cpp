/*
 * Maps the session directory's three operations to calls of the ServiceClient and translates the
 * answers. Enter remembers a name when the service makes this program its host, which starts a
 * repeating keep-alive; Release ends both. One hosted name is held at a time, so a later Enter as
 * host replaces it.
 */
#include "platform/online/service_directory.h"

#include "platform/online/service_client.h"
#include "platform/online/wire/hosting.h"

namespace tovake {
namespace {

constexpr float kKeepAliveInterval = 4;

// Codes not listed, such as a timeout or an unreachable service, count as Unavailable.
SessionDirectory::Outcome OutcomeOf(const ServiceError& error) {
  using enum wire::ErrorCode;
  switch (error.code) {
    case BadRequest:
    case NotFound: return SessionDirectory::Outcome::NotFound;
    case Conflict: return SessionDirectory::Outcome::NameTaken;
    case NotSignedIn:
    case Forbidden: return SessionDirectory::Outcome::NotAllowed;
    default: return SessionDirectory::Outcome::Unavailable;
  }
}

}  // namespace

void ServiceDirectory::Enter(const Request& request, std::function<void(const Answer&)> done) {
  App().Get<ServiceClient>().Call(
      this,
      wire::EnterSession{
          request.name, request.mayHost, request.mayJoin, {request.address, request.port, request.hostKey}},
      [this, done, name = request.name](const wire::SessionEntry& entry) {
        // A program that joins stores nothing, so it sends no keep-alive and its Release does
        // nothing.
        if (entry.isHost) {
          hostedName = name;
          ScheduleKeepAlive();
        }
        done({entry.isHost ? Outcome::Host : Outcome::Join, entry.host.address, entry.host.port, entry.host.hostKey,
              entry.joinToken});
      },
      [done](const ServiceError& error) { done({OutcomeOf(error)}); });
}

void ServiceDirectory::Redeem(const std::string& name, const std::string& joinToken,
                              std::function<void(std::optional<std::string> playerId)> done) {
  // A refused token and a service that is away look the same to the caller: both give no player.
  App().Get<ServiceClient>().Call(
      this, wire::RedeemJoinToken{name, joinToken}, [done](const wire::Joiner& joiner) { done(joiner.playerId); },
      [done](const ServiceError&) { done(std::nullopt); });
}

void ServiceDirectory::Release(const std::string& name) {
  // Also covers a second Release, since the first clears the name.
  if (name != hostedName) return;
  hostedName.clear();
  // Stopped before the release is sent, so that no later keep-alive names a session already given
  // up.
  keepAlive.Cancel();
  App().Get<ServiceClient>().Call(this, wire::ReleaseSession{{name}});
}

// Cancels first so that one timer at most is running. Each firing sets up the next without waiting
// for the answer, so a failed keep-alive does not stop the series.
void ServiceDirectory::ScheduleKeepAlive() {
  keepAlive.Cancel();
  keepAlive = StartTimer(
      this, kKeepAliveInterval,
      [this] {
        App().Get<ServiceClient>().Call(this, wire::KeepSession{{hostedName}});
        ScheduleKeepAlive();
      },
      TimeMode::Unscaled);
}

}  // namespace tovake
