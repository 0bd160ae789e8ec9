#include "platform/net/sync/client_session.h"

#include "platform/data/asset.h"

namespace tovake {
namespace {

constexpr int kMaxPredictedTicks = 90;
constexpr int kMaxCatchUpTicksPerFrame = 30;
constexpr size_t kMaxWaitingCalls = 1024;
constexpr double kJitterMargin = 2.5;  // in mean deviations
// Longer than the widest gap between two states, whose confirmations carry the inputs as well, and well short of the
// ten ticks for which the host repeats an input that it lacks.
constexpr double kLongestSilence = 0.1;

uint32_t StampOf(double now) { return static_cast<uint32_t>(static_cast<int64_t>(now * 1000) & 0xFFFF); }

}  // namespace

ClientSession::ClientSession(NetworkRunner& runner, std::unique_ptr<ClientLink> link)
    : Session(runner, link->Player(), false), link(std::move(link)) {}

void ClientSession::Close() {
  if (link) link->Close();
  link.reset();
}

void ClientSession::Advance(double now) {
  Receive(now);
  if (const auto reason = link->ClosedFor()) {
    Notify(&NetworkRunnerCallbacks::OnDisconnectedFromServer);
    return RequestShutdown(*reason);
  }
  AdvanceClocks(now);

  const Snapshot& newest = *history.Find(receivedTick);
  if (newest.sceneSwitches != sceneSwitches) {
    SwitchScene(newest.sceneIndex);
    sceneSwitches = newest.sceneSwitches;
  }
  const bool hasLoaded = TakeFinishedSceneLoad();
  if (!IsLoadingScene()) {
    // The objects come first, so that those of a late joiner hear of the scene too.
    if (newest.tick > appliedTick) Apply(newest);
    if (hasLoaded) Notify(&NetworkRunnerCallbacks::OnSceneLoadDone);
    if (appliedTick > 0) {
      TickProxies();
      TickForward();
    }
  }
  SendInput(now);
}

void ClientSession::Receive(double now) {
  const int before = receivedTick;
  while (const auto bytes = link->Receive(now)) ReadState(*bytes, now);
  if (receivedTick > before) proxyClock.Sample(receivedTick - now * kTickRate);
}

void ClientSession::ReadState(ByteView bytes, double now) {
  BitStream stream = BitStream::Reading(bytes);
  StateHeader header;
  if (!header.Serialize(stream, history) || header.tick <= receivedTick) return;
  const Snapshot* baseline = history.Find(header.baselineTick);
  const Snapshot* older = header.olderTick ? history.Find(header.olderTick) : nullptr;
  if (!baseline || (header.olderTick && !older)) return;
  if (older) CarryOn(*baseline, *older, header.tick, carried);
  if (!incoming.Serialize(stream, older ? carried : *baseline, runner.LocalPlayer(), templatePaths)) return;

  receivedTick = incoming.tick = header.tick;
  std::swap(history.SlotFor(receivedTick), incoming);
  calls.Serialize(stream, kMaxWaitingCalls);
  if (header.hasEcho) ReadEcho(header, now);
}

// The echo tells which tick the host was at when something sent at a known time reached it. That is all that the
// client needs to know, and it does not depend on what the client's own clock has done since.
void ClientSession::ReadEcho(const StateHeader& header, double now) {
  const double age = ((StampOf(now) - sentStamps[header.echoedCounter]) & 0xFFFF) / 1000.0;
  const SentInputs& echoed = sentInputs[header.echoedCounter];
  if (echoed.newest > heard.newest) heard = echoed;
  const double held = header.heldMilliseconds / 1000.0;
  const double sample = std::max(age - held, 0.0);
  roundTripTime = predictionClock.HasSample() ? std::lerp(roundTripTime, sample, 0.1) : sample;
  predictionClock.Sample(header.tick - (held + now - age) * kTickRate);
}

void ClientSession::AdvanceClocks(double now) {
  const double frameTicks = std::min<double>(App().clock.unscaledDeltaTime * kTickRate, 10);
  ticksPerFrame = std::lerp(ticksPerFrame, frameTicks, 0.1);
  const double ticksPerMessage = std::max<double>(kTicksPerInputMessage, ticksPerFrame);
  predictionClock.Advance(
      now * kTickRate, ticksPerMessage + kTicksPerInputMessage * Resends() + kJitterMargin * predictionClock.Jitter());
  // Proxies are shown far enough behind the newest state that the next one comes before it is reached, even after the
  // longer of the two gaps between states, and on a lossy link after a lost one.
  const double proxyMargin = kWidestSnapshotGap + kTicksPerSnapshot * (Resends() - 1) + 0.5;
  proxyClock.Advance(now * kTickRate, -(proxyMargin + kJitterMargin * proxyClock.Jitter()));
}

void ClientSession::Apply(const Snapshot& snapshot) {
  appliedTick = snapshot.tick;
  const bool wasAhead = runner.Tick() >= snapshot.tick;
  if (!wasAhead) SetTick(snapshot.tick);

  guesses.clear();
  for (Replica* replica : replicas) {
    if (replica->isSimulated && replica->Moves() && wasAhead) guesses.push_back({replica, replica->Pose().position});
  }
  LoadObjects(snapshot);
  UpdatePlayers(snapshot);
  Resimulate(snapshot.tick);
  for (const Guess& guess : guesses) {
    const Vec3 correction = guess.replica->Pose().position - guess.position;
    guess.replica->AbsorbCorrection(correction);
    if (guess.replica->HasInputAuthority()) runner.CorrectionEvent.Raise(Length(correction), snapshot.tick);
  }

  RunChangeHandlers();
  for (const RemoteCall& call : calls.arrived) {
    if (Replica* replica = FindReplica(call.objectId)) replica->Deliver(call, {});
  }
  calls.arrived.clear();
  FinishDespawns();
}

void ClientSession::LoadObjects(const Snapshot& snapshot) {
  for (Replica* replica : replicas) {
    if (replica->IsUnconfirmed()) continue;
    const ObjectState* state = snapshot.Find(replica->identity.id);
    if (state && replica->Fits(*state)) {
      replica->LoadState(snapshot.WordsOf(*state), snapshot.tick);
    } else {
      Despawn(*replica);
    }
  }

  arrivals.clear();
  for (const ObjectState& state : snapshot.objects) {
    if (state.id <= newestObjectId || IsStopping()) continue;
    newestObjectId = state.id;
    if (Replica* replica = Materialize(state, snapshot.WordsOf(state))) arrivals.push_back(replica);
  }
  for (Replica* replica : arrivals) {
    replica->RunSpawned();
    if (replica->IsProxy()) replica->RestoreWords(snapshot.WordsOf(*snapshot.Find(replica->identity.id)));
  }

  // The host has run the tick of these guesses, and has not spawned them.
  ForEachReplica([&](Replica& replica) {
    if (!replica.IsUnconfirmed() || replica.isLeaving || replica.spawnTick > snapshot.tick) return;
    replica.RunPredictionFailed();
    Despawn(replica);
  });
}

Replica* ClientSession::Materialize(const ObjectState& state, std::span<const int32_t> words) {
  const std::string& path = templatePaths[state.templateIndex];
  const GameObject* prefab = LoadAsset<GameObject>(path);
  Replica* replica = nullptr;
  if (prefab && prefab->GetComponent<NetworkObject>() && state.wordCount >= Replica::kPoseWords) {
    if (state.predictionKey) replica = FindPredictedCopy(*prefab, *state.predictionKey);
    if (!replica) replica = &Create(*prefab, Replica::ReadPose(words), state);
  }
  if (!replica || !replica->Fits(state)) {
    LogWarning("The host has spawned something that this version of the game does not have");
    if (replica) Despawn(*replica);
    RequestShutdown(ShutdownReason::IncompatibleVersion);
    return nullptr;
  }

  const bool isConfirmation = replica->IsUnconfirmed();
  if (!isConfirmation) replica->StoreSpawnState();
  replica->LoadState(words, appliedTick);
  if (isConfirmation) replica->Confirm(state);
  return replica;
}

Replica* ClientSession::FindPredictedCopy(const GameObject& prefab, const PredictionKey& key) const {
  const auto found = std::ranges::find_if(replicas, [&](const Replica* replica) {
    return replica->IsUnconfirmed() && !replica->isLeaving && replica->identity.predictionKey == key &&
           replica->prefab == &prefab;
  });
  return found == replicas.end() ? nullptr : *found;
}

NetworkObject* ClientSession::Spawn(const GameObject& prefab, const SpawnArgs& spawn) {
  if (!spawn.predictionKey) return nullptr;
  if (Replica* known = FindPredictedCopy(prefab, *spawn.predictionKey)) return &known->object;
  Replica& replica =
      CreateLocally(prefab, spawn, {.inputAuthority = spawn.inputAuthority, .predictionKey = spawn.predictionKey});
  replica.RunPredictedSpawned();
  return &replica.object;
}

void ClientSession::UpdatePlayers(const Snapshot& snapshot) {
  if (players == snapshot.players) return;
  const std::vector<PlayerRef> before = std::exchange(players, snapshot.players);
  for (const PlayerRef player : before) {
    if (std::ranges::count(players, player) == 0) Notify(&NetworkRunnerCallbacks::OnPlayerLeft, player);
  }
  for (const PlayerRef player : players) {
    if (std::ranges::count(before, player) == 0) Notify(&NetworkRunnerCallbacks::OnPlayerJoined, player);
  }
}

void ClientSession::Resimulate(int fromTick) {
  const int present = runner.Tick();
  for (int tick = fromTick + 1; tick <= present; ++tick) RunTick(tick, true);
}

void ClientSession::TickProxies() {
  const int present = runner.Tick();
  const auto shown = static_cast<int>(std::clamp<double>(proxyClock.Time(), 1, kMaxCounter));
  for (proxyTick = std::max(proxyTick, shown - kMaxCatchUpTicksPerFrame); proxyTick < shown;) {
    SetTick(++proxyTick);
    ForEachReplica([](Replica& replica) {
      if (replica.IsProxy()) replica.RunProxyTick();
    });
  }
  SetTick(present);
}

void ClientSession::TickForward() {
  const auto target = static_cast<int>(std::clamp<double>(predictionClock.Time(), 0, appliedTick + kMaxPredictedTicks));
  for (int tick = std::max(runner.Tick(), target - kMaxCatchUpTicksPerFrame) + 1; tick <= target && !IsStopping();
       ++tick) {
    SetTick(tick);
    TickInput& input = inputs[tick % inputs.size()] = {tick, PollInput()};
    const TickInput& before = inputs[(tick - 1) % inputs.size()];
    if (before.tick != tick - 1 || before.words != input.words) {
      changedTick = tick;
      changeCopies = 0;
    }
    RunTick(tick, false);
    RunChangeHandlers();
    FinishDespawns();
  }
}

const InputWords* ClientSession::FindInput(PlayerRef player) const {
  const TickInput& input = inputs[runner.Tick() % inputs.size()];
  return player == runner.LocalPlayer() && input.tick == runner.Tick() ? &input.words : nullptr;
}

void ClientSession::SendInput(double now) {
  const int newest = runner.Tick();
  const int unsent = newest - sentTick;
  // A state that has just arrived is confirmed at once, even a tick early; that puts the messages in step with the
  // states, and the next states then arrive as messages leave.
  const bool isConfirming = receivedTick > confirmedTick && unsent > 0;
  // An input like the one before needs no message of its own: the host repeats the last one that it has. A change
  // goes at once, and rides on the next messages too, however few states come meanwhile, to cover a loss, until the
  // host is heard to have it.
  const bool isChangeHeard = heard.first <= changedTick && changedTick <= heard.newest;
  const bool hasNews = changedTick > receivedTick && changeCopies < Copies() && !isChangeHeard;
  const bool isDue = hasNews && unsent >= kTicksPerInputMessage;
  if (!isConfirming && !isDue && now - sentAt < kLongestSilence) return;
  confirmedTick = receivedTick;
  sentTick = newest;
  sentAt = now;

  InputHeader header{receivedTick};
  // The inputs of the last few ticks, which a copy can still bring in time; after a longer silence, all that it missed.
  const int news = hasNews ? newest - changedTick + 1 : 0;
  const int wanted = std::min({std::max({unsent, kTicksPerInputMessage * Copies(), news}), InputHeader::kMaxInputs});
  const auto isWorthSending = [&](int tick) {
    const bool isHeard = heard.first <= tick && tick <= heard.newest;
    return tick > receivedTick && !isHeard && inputs[tick % inputs.size()].tick == tick;
  };
  while (header.inputCount < wanted && isWorthSending(newest - header.inputCount)) ++header.inputCount;
  header.firstTick = newest - header.inputCount + 1;
  if (hasNews && changedTick >= header.firstTick) ++changeCopies;
  for (int i = 0; i < header.inputCount; ++i) header.inputs[i] = inputs[(header.firstTick + i) % inputs.size()].words;
  // The newest input that the host is known to have is the base of the first, which is then a small difference.
  const TickInput& base = inputs[heard.newest % inputs.size()];
  if (header.inputCount > 0 && base.tick == heard.newest && heard.newest > 0 && heard.newest < header.firstTick &&
      header.firstTick - heard.newest <= InputHeader::kMaxBaseAge) {
    header.baseTick = base.tick;
    header.base = base.words;
  }

  BitStream stream = BitStream::Writing(message);
  header.Serialize(stream, newest);
  calls.Serialize(stream);
  if (const auto counter = link->Send(message)) {
    sentStamps[*counter % sentStamps.size()] = StampOf(now);
    sentInputs[*counter % sentInputs.size()] = {header.firstTick, header.inputCount > 0 ? newest : 0};
  }
}

}  // namespace tovake
