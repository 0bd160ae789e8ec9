/*
 * Turns the start arguments into a session or a failure, one Step at a time. The first Step hosts,
 * starts to join, or asks the directory; later ones wait for its answer or for the host's
 * acceptance. The socket, the enquiry and the link each pass on or are dropped as the start
 * advances, and what is left tells Step where it stands.
 */
#include "platform/net/sync/session_starter.h"

#include "platform/net/sync/client_session.h"
#include "platform/net/sync/host_session.h"

namespace tovake {
namespace {

using Outcome = SessionDirectory::Outcome;

Network& CurrentNetwork() {
  Network* provided = App().Find<Network>();
  return provided ? *provided : App().Get<UdpNetwork>();
}

}  // namespace

// An accepted link has moved into the ClientSession and is not closed here. A Host answer that no
// Step has followed holds a name nobody will use, so it is released here, or by the callback in
// Enquire if the answer comes later.
SessionStarter::~SessionStarter() {
  if (link) link->Close();
  if (!enquiry) return;
  enquiry->isAbandoned = true;
  if (enquiry->answer && enquiry->answer->outcome == Outcome::Host) {
    App().Find<SessionDirectory>()->Release(args.sessionName);
  }
}

bool SessionStarter::MayHost() const {
  return args.mode == SessionMode::Server || (args.mode == SessionMode::AutoHostOrClient && !args.disableClientSession);
}

void SessionStarter::Step() {
  if (link) {
    AwaitAcceptance();
  } else if (!enquiry) {
    Begin();
  } else if (enquiry->answer) {
    // The enquiry is cleared first, so the destructor no longer releases a name that a session now
    // uses. The temporary keeps the answer alive until Follow returns.
    Follow(*std::exchange(enquiry, nullptr)->answer);
  }
}

void SessionStarter::Begin() {
  SessionDirectory* directory = App().Find<SessionDirectory>();
  if (args.mode == SessionMode::Single) {
    session = std::make_unique<HostSession>(runner, nullptr, std::nullopt);
  } else if (directory && args.useDirectory && !args.sessionName.empty()) {
    Enquire(*directory);
  } else {
    BeginDirect();
  }
}

// Whoever gets the port is the host.
void SessionStarter::BeginDirect() {
  const NetworkEndpoint& endpoint = App().Get<NetworkEndpoint>();
  const uint16_t port = endpoint.port.value_or(args.port.value_or(kDefaultSessionPort));
  if (MayHost()) socket = CurrentNetwork().Open(port);
  if (socket) {
    Host(std::nullopt);
  } else if (MayJoin()) {
    Join(endpoint.publicAddress.empty() ? "127.0.0.1" : endpoint.publicAddress, port, std::nullopt, "");
  } else {
    failure = ShutdownReason::PortInUse;
  }
}

void SessionStarter::Enquire(SessionDirectory& directory) {
  const NetworkEndpoint& endpoint = App().Get<NetworkEndpoint>();
  SessionDirectory::Request request{args.sessionName, MayHost(), MayJoin()};
  if (MayHost()) {
    socket = CurrentNetwork().Open(endpoint.port.value_or(args.port.value_or(0)));
    // Any free port will do unless the arguments name one, since the directory is told the port
    // actually opened. With only the endpoint asking for 5000 and that taken, this still succeeds.
    if (!socket && !args.port) socket = CurrentNetwork().Open(0);
    if (!socket) {
      failure = ShutdownReason::PortInUse;
      return;
    }
    request.address = endpoint.publicAddress;
    request.port = socket->Port();
    request.hostKey = KeyToText(keys.publicKey);
  }
  enquiry = std::make_shared<Enquiry>();
  // The callback may run after this starter is gone, so it holds the enquiry and a copy of the
  // name, and never `this`.
  directory.Enter(request, [enquiry = enquiry, &directory, name = args.sessionName](const auto& answer) {
    enquiry->answer = answer;
    if (enquiry->isAbandoned && answer.outcome == Outcome::Host) directory.Release(name);
  });
}

void SessionStarter::Follow(const SessionDirectory::Answer& answer) {
  const std::optional<PublicKey> hostKey = KeyFromText(answer.hostKey);
  if (answer.outcome == Outcome::Host && socket) {
    Host(args.sessionName);
  } else if (answer.outcome == Outcome::Join && hostKey && answer.joinToken.size() <= kMaxJoinTokenSize) {
    Join(answer.address, answer.port, hostKey, answer.joinToken);
    runner.Notify(&NetworkRunnerCallbacks::OnCustomAuthenticationResponse);
  } else if (answer.outcome == Outcome::NotFound) {
    failure = ShutdownReason::GameNotFound;
  } else if (answer.outcome == Outcome::NameTaken) {
    failure = ShutdownReason::GameIdAlreadyExists;
  } else if (answer.outcome == Outcome::NotAllowed) {
    failure = ShutdownReason::InvalidAuthentication;
  } else {
    // Also reached when a Join answer has an unreadable key or too long a token.
    failure = ShutdownReason::DirectoryUnavailable;
  }
}

void SessionStarter::Host(std::optional<std::string> listedName) {
  auto hostLink = std::make_unique<HostLink>(std::move(socket), keys);
  session = std::make_unique<HostSession>(runner, std::move(hostLink), std::move(listedName));
}

void SessionStarter::Join(const std::string& address, uint16_t port, std::optional<PublicKey> hostKey,
                          std::string joinToken) {
  const std::optional<NetAddress> host = CurrentNetwork().Resolve(address, port);
  // Replaces a socket that Enquire opened for hosting, which is closed by that.
  socket = CurrentNetwork().Open(0);
  if (!host || !socket) {
    failure = ShutdownReason::GameNotFound;
    return;
  }
  link = std::make_unique<ClientLink>(std::move(socket), ClientLink::Target{*host, hostKey, std::move(joinToken)},
                                      App().clock.preciseUnscaledTime);
}

void SessionStarter::AwaitAcceptance() {
  link->Receive(App().clock.preciseUnscaledTime);
  // Empty while the link is open. A closed link counts as a failure even if a player was assigned.
  failure = link->ClosedFor();
  if (failure) {
    runner.Notify(&NetworkRunnerCallbacks::OnConnectFailed, *failure);
  } else if (!link->Player().IsNone()) {
    session = std::make_unique<ClientSession>(runner, std::move(link));
  }
}

}  // namespace tovake
