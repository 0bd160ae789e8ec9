#pragma once

#include <list>

#include "platform/net/link/links.h"
#include "platform/net/sync/session.h"

namespace tovake {

// The authority: it runs every object, and tells each client what has changed since the state that client confirmed.
class HostSession final : public Session, HostLink::Listener {
 public:
  // A single player has no link. `listedName` is the name that it holds in the directory, if any.
  HostSession(NetworkRunner& runner, std::unique_ptr<HostLink> link, std::optional<std::string> listedName);

  void Begin() override;
  void Close() override;
  NetworkObject* Spawn(const GameObject& prefab, const SpawnArgs& spawn) override;
  void SendCall(RemoteCall call) override;
  const InputWords* FindInput(PlayerRef player) const override;
  std::string VerifiedPlayerId(PlayerRef player) const override;
  float TickFraction() const override { return static_cast<float>(ticksOwed); }

 private:
  struct TickInput {
    int tick = 0;
    InputWords words{};
  };

  // What every tick looks at comes first, so that it shares a line of the cache or two.
  struct Client {
    ConnectionId connection = 0;
    PlayerRef player;
    double callAllowance = 0;
    TickInput latestInput;  // of those that are not in the future
    int ticksWithoutInput = 0;

    bool isListening = false;  // it has spoken, so it knows that it was accepted
    int acknowledgedTick = 0;
    int olderAcknowledgedTick = 0;          // the one before, or 0
    std::optional<uint32_t> newestCounter;  // of the datagram of its newest message, to be echoed
    double newestArrival = 0;
    std::string playerId;
    CallChannel calls;

    std::array<TickInput, 128> inputs;  // by tick: those to come, and the last that came, as bases for the next
  };

  struct Applicant {
    ConnectionId connection = 0;
    std::optional<std::string> playerId;  // none: the directory does not know the token
  };

  void Advance(double now) override;
  void OnJoinRequest(ConnectionId connection, const std::string& joinToken) override;
  void OnMessage(ConnectionId connection, ByteView message, uint32_t counter) override;
  void OnLost(ConnectionId connection) override;

  void Decide(const Applicant& applicant);
  void AddPlayer(PlayerRef player);
  void TakeInputs(Client& client, const InputHeader& header);
  void ChooseInput(Client& client);
  void Tick();
  void SendState();
  void SendState(Client& client, Snapshot& snapshot);
  const SharedSnapshot& SharedAgainst(Snapshot& snapshot, const Snapshot& baseline, const Snapshot* older);
  int TemplateIndexOf(const GameObject& prefab);
  const Client* FindClient(PlayerRef player) const;

  std::unique_ptr<HostLink> link;
  std::optional<std::string> listedName;
  // Shared with the directory's callbacks, which may outlive the session.
  std::shared_ptr<std::vector<Applicant>> applicants = std::make_shared<std::vector<Applicant>>();
  std::list<Client> clients;
  int lastPlayer = 0;
  int lastObjectId = 0;
  InputWords localInput{};
  double now = 0;
  double ticksOwed = 0;

  std::vector<Ref<const GameObject>> templates;
  std::vector<std::string> templatePaths;
  SnapshotHistory history;
  // This snapshot as written against each baseline that a client has; kept to reuse their memory.
  std::vector<SharedSnapshot> shared;
  size_t sharedCount = 0;
  Bytes message;
};

}  // namespace tovake
