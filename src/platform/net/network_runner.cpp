/*
 * Takes one session on this peer from idle through starting and running to stopped. StartGame
 * subscribes Step to the frame's network phase; Step drives the starter until it holds a session
 * or a failure, and from then on the session itself. Stop closes and empties the session, tells
 * the listeners and destroys the runner's object.
 */
#include "platform/net/network_runner.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/net/sync/session_starter.h"
#include "platform/scene/scenes.h"

namespace tovake {

NetworkEndpoint::NetworkEndpoint() {
  if (const char* address = std::getenv("TOVAKE_PUBLIC_ADDRESS")) publicAddress = address;
  const char* text = std::getenv("TOVAKE_PORT");
  if (!text || !*text) return;
  uint16_t number = 0;
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), number);
  // Parsing ends at the first character that is not a digit, so the whole text must be used up:
  // "8080x" stops at the x and "70000" overflows 16 bits, and both leave the port unset.
  if (error == std::errc() && !*end) {
    port = number;
  } else {
    LogError("TOVAKE_PORT is ignored: '{}' is not a number from 0 to 65535", text);
  }
}

void NetworkSceneManager::BeginLoad(int buildIndex) { load = App().Get<Scenes>().LoadAsync(buildIndex); }

bool NetworkSceneManager::TakeFinishedLoad() {
  if (!load || !load->isDone) return false;
  // The exchange forgets the load whatever the comparison says, so one load is reported at most
  // once, and not at all if another scene is active by then.
  return std::exchange(load, nullptr)->name == App().Get<Scenes>().ActiveName();
}

NetworkRunner::NetworkRunner() = default;
NetworkRunner::~NetworkRunner() = default;

void NetworkRunner::StartGame(StartGameArgs startArgs, StartCallback done) {
  if (state != State::Idle) throw std::logic_error("A runner runs one session only");
  args = std::move(startArgs);
  startCallback = std::move(done);
  state = State::Starting;
  starter = std::make_unique<SessionStarter>(*this);
  GetGameObject().KeepAcrossScenes();
  for (NetworkRunnerCallbacks* listener : GetComponents<NetworkRunnerCallbacks>()) AddCallbacks(*listener);
  App().Phase(FramePhase::Network).Subscribe(this, &NetworkRunner::Step);
  if (IsPlayer()) App().Phase(FramePhase::NetworkRender).Subscribe(this, &NetworkRunner::Render);
}

void NetworkRunner::AddCallbacks(NetworkRunnerCallbacks& listener) {
  // Compared by address, so a listener on the runner's own object that was also added by hand is
  // still called once.
  if (std::ranges::count(listeners, &listener, &Ref<NetworkRunnerCallbacks>::Get) == 0)
    listeners.emplace_back(listener);
}

void NetworkRunner::Step() {
  if (state == State::Running) return session->Step();
  if (state == State::Starting) starter->Step();
  // Checked afresh, since the starter's step may itself have stopped the runner.
  if (state == State::Starting && (starter->session || starter->failure)) FinishStart();
}

void NetworkRunner::FinishStart() {
  // Copied out of the starter, because Stop destroys the runner's object and OnDestroy lets go of
  // the starter.
  if (const std::optional<ShutdownReason> failure = starter->failure) {
    Stop(*failure);
    return startCallback(false, *failure);
  }
  session = std::move(starter->session);
  starter.reset();
  state = State::Running;
  const Session::Busy busy(*session);
  if (IsClient()) Notify(&NetworkRunnerCallbacks::OnConnectedToServer);
  Guarded(this, [&] { startCallback(true, ShutdownReason::Ok); });
  session->Begin();
}

void NetworkRunner::Render() {
  if (IsRunning()) session->Render();
}

void NetworkRunner::Shutdown(ShutdownReason reason) {
  if (session) {
    session->RequestShutdown(reason);
  } else {
    Stop(reason);
  }
}

void NetworkRunner::Stop(ShutdownReason reason) {
  // Only the first call gets past here; destroying the object below leads to OnDestroy, which asks
  // for a shutdown again.
  if (std::exchange(state, State::Stopped) == State::Stopped) return;
  if (session) {
    session->Close();
    session->DespawnAll();
  }
  Notify(&NetworkRunnerCallbacks::OnShutdown, reason);
  Destroy(GetGameObject());
}

void NetworkRunner::OnDestroy() {
  if (!App().IsQuitting()) {
    Shutdown();
  } else if (session) {
    // When the whole application quits, the session is only closed: nothing is despawned and no
    // listener is told.
    state = State::Stopped;
    session->Close();
  }
  starter.reset();
}

std::span<const PlayerRef> NetworkRunner::ActivePlayers() const {
  return IsRunning() ? session->players : std::span<const PlayerRef>();
}

double NetworkRunner::GetPlayerRtt(PlayerRef player) const {
  return session && player == localPlayer ? session->RoundTripTime() : 0;
}

std::string NetworkRunner::VerifiedPlayerId(PlayerRef player) const {
  return session ? session->VerifiedPlayerId(player) : "";
}

NetworkObject* NetworkRunner::Spawn(const GameObject& prefab, const SpawnArgs& spawn) {
  if (!IsRunning()) return nullptr;
  const Session::Busy busy(*session);
  return session->Spawn(prefab, spawn);
}

void NetworkRunner::Despawn(NetworkObject& object, bool allowPredicted) {
  // IsSpawned comes first because Runner dereferences the replica's runner, which an object that
  // never spawned lacks.
  if (!object.IsSpawned() || &object.Runner() != this) return;
  if (isServer || (allowPredicted && object.IsPredictedSpawn())) session->Despawn(object.GetReplica());
}

void NetworkRunner::SetActiveScene(int buildIndex) {
  if (IsRunning() && isServer) session->SwitchScene(buildIndex);
}

int NetworkRunner::CurrentScene() const { return session ? session->sceneIndex : -1; }

// Needs a session, unlike the queries above, so it is for use once the runner is running.
const InputWords* NetworkRunner::FindInput(PlayerRef player) const { return session->FindInput(player); }

}  // namespace tovake
