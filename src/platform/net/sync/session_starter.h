#pragma once

#include "platform/net/link/links.h"
#include "platform/net/session_directory.h"
#include "platform/net/sync/session.h"

namespace tovake {

// Finds out whether this peer is to host or to join, and gets it there, over as many frames as that takes.
class SessionStarter {
 public:
  explicit SessionStarter(NetworkRunner& runner) : runner(runner), args(runner.args) {}
  SessionStarter(const SessionStarter&) = delete;
  ~SessionStarter();

  // Until there is a session or a failure.
  void Step();

  std::unique_ptr<Session> session;
  std::optional<ShutdownReason> failure;

 private:
  // Shared with the directory's callback, which may outlive the start.
  struct Enquiry {
    std::optional<SessionDirectory::Answer> answer;
    bool isAbandoned = false;
  };

  bool MayHost() const;
  bool MayJoin() const { return args.mode != SessionMode::Server; }
  void Begin();
  void BeginDirect();
  void Enquire(SessionDirectory& directory);
  void Follow(const SessionDirectory::Answer& answer);
  void Host(std::optional<std::string> listedName);
  void Join(const std::string& address, uint16_t port, std::optional<PublicKey> hostKey, std::string joinToken);
  void AwaitAcceptance();

  NetworkRunner& runner;
  const StartGameArgs& args;
  KeyPair keys = KeyPair::Generate();
  std::unique_ptr<Socket> socket;
  std::shared_ptr<Enquiry> enquiry;
  std::unique_ptr<ClientLink> link;
};

}  // namespace tovake
