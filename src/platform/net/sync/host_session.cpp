/*
 * Runs the host's side of a session. Each frame, Advance lets the link deliver what has arrived,
 * decides on applicants, and then runs the whole ticks that the elapsed time owes. A tick picks
 * one input for each client, simulates, and on a snapshot tick writes the state into a ring of
 * past states; each listening client then gets its differences from states that it has confirmed.
 * Remote calls ride in the same messages, in both directions.
 */
#include "platform/net/sync/host_session.h"

#include <stdexcept>

#include "platform/data/asset_library.h"
#include "platform/net/session_directory.h"

namespace tovake {
namespace {

// After a longer stall the lost time is given up, and the clients' clocks follow.
constexpr double kMaxTicksPerFrame = 30;
// So that one lost packet does not release a held button.
constexpr int kMaxInputRepeats = 10;
constexpr double kCallsPerSecond = 30;
constexpr double kCallBurst = 64;
constexpr size_t kMaxCallBacklog = 4096;

}  // namespace

// Joiners are numbered upward from the host's own number. Starting `now` at the present keeps the
// first Advance from owing ticks for the time before the session.
HostSession::HostSession(NetworkRunner& runner, std::unique_ptr<HostLink> link, std::optional<std::string> listedName)
    : Session(runner, PlayerRef{runner.IsPlayer() ? 1 : 0}, true),
      link(std::move(link)),
      listedName(std::move(listedName)),
      lastPlayer(runner.LocalPlayer().value),
      now(App().clock.preciseUnscaledTime) {}

void HostSession::Begin() {
  if (Args().scene) SwitchScene(*Args().scene);
  if (runner.IsPlayer()) AddPlayer(runner.LocalPlayer());
}

void HostSession::Close() {
  if (link) link->CloseAll(ShutdownReason::HostClosed);
  link.reset();
  clients.clear();
  // The exchange empties the name, so a second Close does not release it again.
  if (const auto name = std::exchange(listedName, std::nullopt)) App().Find<SessionDirectory>()->Release(*name);
}

void HostSession::Advance(double time) {
  const double elapsed = time - std::exchange(now, time);
  if (TakeFinishedSceneLoad()) Notify(&NetworkRunnerCallbacks::OnSceneLoadDone);
  for (Client& client : clients) {
    // An idle client can save up 64 calls to send at once, and then gets 30 more per second, which
    // is half a call per frame at 60 frames per second.
    client.callAllowance = std::min(client.callAllowance + elapsed * kCallsPerSecond, kCallBurst);
  }
  if (link) link->Poll(now, *this);
  // The loop runs over a list taken out of the queue, so an applicant queued by a callback
  // meanwhile waits for the next frame instead of changing the list underfoot.
  for (const Applicant& applicant : std::exchange(*applicants, {})) Decide(applicant);
  // Finishes what the link's events and the join callbacks despawned, even in a frame that owes no
  // tick.
  FinishDespawns();

  // A frame of exactly one tick must not come out a rounding error short.
  ticksOwed = std::min(ticksOwed + elapsed * kTickRate, kMaxTicksPerFrame);
  // A frame of 25 ms owes 1.5 ticks: one runs now, and the half is carried into the next frame.
  for (; ticksOwed > 1 - 1e-6 && !IsStopping(); ticksOwed -= 1) Tick();
}

void HostSession::Tick() {
  const int tick = runner.Tick() + 1;
  // The tick must be set before inputs are chosen, because ChooseInput looks them up by
  // runner.Tick().
  SetTick(tick);
  if (runner.IsPlayer()) localInput = PollInput();
  for (Client& client : clients) ChooseInput(client);
  RunTick(tick, false);
  RunChangeHandlers();
  FinishDespawns();
  if (IsSnapshotTick(tick) && !clients.empty()) SendState();
}

void HostSession::OnJoinRequest(ConnectionId connection, const std::string& joinToken) {
  // Without a listed name there is no token to redeem. The id is then empty but present, and
  // Decide refuses only an absent one.
  if (!listedName) return applicants->push_back({connection, ""});
  App().Find<SessionDirectory>()->Redeem(*listedName, joinToken,
                                         [queue = applicants, connection](std::optional<std::string> playerId) {
                                           // The answer comes in a later frame, when this session
                                           // may be gone, so the callback holds the queue's
                                           // pointer and not the session.
                                           queue->push_back({connection, std::move(playerId)});
                                         });
}

void HostSession::Decide(const Applicant& applicant) {
  const auto refuse = [&](ShutdownReason reason) { link->Close(applicant.connection, reason); };
  if (!applicant.playerId) return refuse(ShutdownReason::InvalidAuthentication);
  if (!runner.isOpen || IsStopping()) return refuse(ShutdownReason::GameClosed);
  // The host's own player counts too: with a playerCount of 4, a playing host has room for three
  // clients.
  if (std::ssize(players) >= Args().playerCount) return refuse(ShutdownReason::GameIsFull);
  ConnectRequest request{*applicant.playerId};
  Notify(&NetworkRunnerCallbacks::OnConnectRequest, request);
  if (request.refused) return refuse(ShutdownReason::ConnectionRefused);

  const PlayerRef player{lastPlayer + 1};
  if (!link->Accept(applicant.connection, player)) return;
  // The number is used up only after the link has accepted, so a failed Accept leaves no gap.
  ++lastPlayer;
  clients.push_back({.connection = applicant.connection,
                     .player = player,
                     .callAllowance = kCallBurst,
                     .playerId = request.playerId});
  // The client is listed before this call, so OnPlayerJoined can already ask for its verified id.
  AddPlayer(player);
}

void HostSession::AddPlayer(PlayerRef player) {
  players.push_back(player);
  Notify(&NetworkRunnerCallbacks::OnPlayerJoined, player);
}

void HostSession::OnLost(ConnectionId connection) {
  // The connection must belong to a listed client, since the result is used unchecked. The player
  // is copied out before the erase. OnPlayerLeft then sees a player list without the player, but
  // objects that are not yet despawned.
  const auto client = std::ranges::find(clients, connection, &Client::connection);
  const PlayerRef player = client->player;
  clients.erase(client);
  std::erase(players, player);
  Notify(&NetworkRunnerCallbacks::OnPlayerLeft, player);
  for (Replica* replica : replicas) {
    if (replica->identity.inputAuthority == player) Despawn(*replica);
  }
}

void HostSession::OnMessage(ConnectionId connection, ByteView bytes, uint32_t counter) {
  Client& client = *std::ranges::find(clients, connection, &Client::connection);
  BitStream stream = BitStream::Reading(bytes);
  InputHeader header;
  // The first input of a message may be coded against an earlier one, which is looked up here. A
  // slot is reused for later ticks, so its tick has to match.
  const auto findInput = [&client](int tick) -> const InputWords* {
    const TickInput& input = client.inputs[tick % client.inputs.size()];
    return input.tick == tick ? &input.words : nullptr;
  };
  if (!header.Serialize(stream, runner.Tick(), findInput)) return;
  client.isListening = true;
  // Confirmations only move forward: after 12 and then 15, the pair is 15 and 12, and a 9 that
  // arrives late changes neither.
  if (header.acknowledgedTick > client.acknowledgedTick) {
    client.olderAcknowledgedTick = std::exchange(client.acknowledgedTick, header.acknowledgedTick);
  }
  client.newestCounter = counter;
  client.newestArrival = now;
  TakeInputs(client, header);

  // Calls beyond its allowance stay unconfirmed, so a flood only slows its sender down.
  client.calls.Serialize(stream, static_cast<size_t>(client.callAllowance));
  // The fraction is kept: an allowance of 2.5 admits two calls and leaves 0.5.
  client.callAllowance -= static_cast<double>(client.calls.arrived.size());
  for (const RemoteCall& call : client.calls.arrived) {
    if (Replica* replica = FindReplica(call.objectId)) replica->Deliver(call, client.player);
  }
  client.calls.arrived.clear();
}

void HostSession::TakeInputs(Client& client, const InputHeader& header) {
  for (int i = 0; i < header.inputCount; ++i) {
    const TickInput input{header.firstTick + i, header.inputs[i]};
    TickInput& slot = client.inputs[input.tick % client.inputs.size()];
    // An input a whole ring or more ahead would take the slot of a nearer tick, whose own input
    // could then not replace it. Repeated copies change nothing, as their tick is not greater than
    // the slot's.
    if (input.tick - runner.Tick() < std::ssize(client.inputs) && input.tick > slot.tick) slot = input;
    if (input.tick <= runner.Tick() && input.tick > client.latestInput.tick) {
      // Too late for its own tick, but still the best guess for the next.
      client.latestInput = input;
      client.ticksWithoutInput = 0;
    }
  }
}

// When the tick's input is missing, latestInput stays as it was, and FindInput goes on handing it
// out for a while.
void HostSession::ChooseInput(Client& client) {
  const TickInput& input = client.inputs[runner.Tick() % client.inputs.size()];
  if (input.tick == runner.Tick()) {
    client.latestInput = input;
    client.ticksWithoutInput = 0;
  } else {
    ++client.ticksWithoutInput;
    Notify(&NetworkRunnerCallbacks::OnInputMissing, client.player);
  }
}

const InputWords* HostSession::FindInput(PlayerRef player) const {
  // This comes first because a host that does not play has 0 as its own number, so nobody would
  // otherwise match it and be given localInput.
  if (player.IsNone()) return nullptr;
  if (player == runner.LocalPlayer()) return &localInput;
  const Client* client = FindClient(player);
  // The tenth tick in a row without input still repeats the last one; the eleventh gets none. A
  // tick of 0 means that no input has come yet.
  const bool isKnown = client && client->latestInput.tick > 0 && client->ticksWithoutInput <= kMaxInputRepeats;
  return isKnown ? &client->latestInput.words : nullptr;
}

// Empty for anyone who is not a connected client, the host's own player included.
std::string HostSession::VerifiedPlayerId(PlayerRef player) const {
  const Client* client = FindClient(player);
  return client ? client->playerId : "";
}

const HostSession::Client* HostSession::FindClient(PlayerRef player) const {
  const auto found = std::ranges::find(clients, player, &Client::player);
  return found == clients.end() ? nullptr : &*found;
}

NetworkObject* HostSession::Spawn(const GameObject& prefab, const SpawnArgs& spawn) {
  // Ids must keep rising, because a client takes an object as new only when its id is above all
  // that it has seen.
  const ObjectState identity{++lastObjectId, TemplateIndexOf(prefab), spawn.inputAuthority, spawn.predictionKey};
  Replica& replica = CreateLocally(prefab, spawn, identity);
  replica.RunSpawned();
  return &replica.object;
}

int HostSession::TemplateIndexOf(const GameObject& prefab) {
  const auto known = std::ranges::find(templates, &prefab, &Ref<const GameObject>::Get);
  if (known != templates.end()) return static_cast<int>(known - templates.begin());

  std::string path = App().Get<AssetLibrary>().PathOf(prefab);
  if (path.empty()) throw std::invalid_argument(prefab.DebugName() + " cannot be spawned: it is not a template's root");
  // Both lists grow together and nothing is taken out, since an index already sent must go on
  // meaning the same path. The check above throws before either has changed.
  templates.emplace_back(prefab);
  templatePaths.push_back(std::move(path));
  return static_cast<int>(templates.size()) - 1;
}

void HostSession::SendCall(RemoteCall call) {
  // The call leaves with each client's next state. A client that joins later does not get it.
  for (Client& client : clients) client.calls.Queue(call);
}

void HostSession::SendState() {
  Snapshot& snapshot = history.SlotFor(runner.Tick());
  snapshot.tick = runner.Tick();
  snapshot.sceneIndex = sceneIndex;
  snapshot.sceneSwitches = sceneSwitches;
  snapshot.templateCount = static_cast<int>(templatePaths.size());
  snapshot.players = players;
  snapshot.objects.clear();
  snapshot.words.clear();
  // The ring keeps many slots, each reused from state to state: one that is short of room grows by an eighth more than
  // this state needs, where a vector left to itself would double.
  size_t wordCount = 0;
  for (const Replica* replica : replicas) wordCount += replica->Words().size();
  if (snapshot.words.capacity() < wordCount) snapshot.words.reserve(wordCount + wordCount / 8);
  for (const Replica* replica : replicas) snapshot.Add(replica->identity, replica->Words());
  // An object's OnCreate may spawn another, which is then listed first.
  std::ranges::sort(snapshot.objects, {}, &ObjectState::id);
  // Frees the entries written for the previous state, but keeps their memory for this one.
  sharedCount = 0;

  const SendBatch batch = link->HoldSends();
  for (auto next = clients.begin(); next != clients.end();) {
    // Steps on before OnLost can erase this client; the container must keep its other iterators
    // valid through an erase.
    Client& client = *next++;
    if (client.calls.Backlog() > kMaxCallBacklog) {
      link->Close(client.connection, ShutdownReason::ConnectionTimeout);
      OnLost(client.connection);
    } else if (client.isListening) {
      SendState(client, snapshot);
    }
  }
}

void HostSession::SendState(Client& client, Snapshot& snapshot) {
  // A confirmation of this tick or a later one cannot serve as a baseline. Without a usable one,
  // the differences are taken from tick 0, where a client's history starts.
  const Snapshot* baseline = client.acknowledgedTick < snapshot.tick ? history.Find(client.acknowledgedTick) : nullptr;
  if (!baseline) baseline = history.Find(0);

  // The client has every state that it confirmed, until a newer one takes its place in the history.
  const bool isOlderKept =
      client.olderAcknowledgedTick > 0 &&
      SnapshotNumberOf(snapshot.tick) - SnapshotNumberOf(client.olderAcknowledgedTick) < SnapshotHistory::kSlots;
  // Given two confirmed states, the client carries their course on to the new tick and reads the
  // differences from that. With tick 0 as the baseline there is no course to carry on.
  const Snapshot* older = baseline->tick > 0 && isOlderKept ? history.Find(client.olderAcknowledgedTick) : nullptr;

  StateHeader header{snapshot.tick, baseline->tick, older ? older->tick : 0};
  const auto held = static_cast<int>((now - client.newestArrival) * 1000);
  if (const auto counter = std::exchange(client.newestCounter, std::nullopt);
      counter && held <= StateHeader::kMaxHeldMilliseconds) {
    // Each message is echoed at most once. The client takes the held time off the echo's age: 80
    // ms of age with 16 ms held is a round trip of 64 ms.
    header.hasEcho = true;
    header.echoedCounter = *counter & ((1u << StateHeader::kEchoBits) - 1);
    header.heldMilliseconds = held;
  }

  BitStream stream = BitStream::Writing(message);
  header.Serialize(stream, history);
  // The order of header, snapshot and calls must match the order in which ClientSession::ReadState
  // reads them.
  SharedAgainst(snapshot, *baseline, older).WriteFor(stream, client.player);
  client.calls.Serialize(stream);
  link->Send(client.connection, message);
}

// Clients on like links confirm the same snapshots, so most of them share one.
const SharedSnapshot& HostSession::SharedAgainst(Snapshot& snapshot, const Snapshot& baseline, const Snapshot* older) {
  const auto used = std::span(shared).first(sharedCount);
  const auto known =
      std::ranges::find_if(used, [&](const SharedSnapshot& written) { return written.IsAgainst(&baseline, older); });
  if (known != used.end()) return *known;
  // Growing the list can move its entries, so a returned reference is good only until the next
  // call.
  if (sharedCount == shared.size()) shared.emplace_back();
  SharedSnapshot& written = shared[sharedCount++];
  written.Write(snapshot, baseline, older, templatePaths);
  return written;
}

}  // namespace tovake
