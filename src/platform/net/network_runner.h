#pragma once

#include <optional>

#include "platform/net/network_object.h"
#include "platform/net/word_codec.h"

namespace tovake {

class NetworkRunner;
class Session;
struct SceneLoad;

enum class SessionMode { Single, Server, Client, AutoHostOrClient };
enum class ConnectionType { None, Direct };

// The local player's input for one tick.
class NetworkInput {
 public:
  template <class Record>
  void Set(const Record& record) {
    static_assert(InputCodec<Record>::kWords <= std::tuple_size_v<InputWords>, "The input record is too large");
    InputCodec<Record>::Write(record, words.data());
  }

  InputWords words{};
};

struct ConnectRequest {
  std::string playerId;  // as the directory vouches for it; empty in a session without one
  bool refused = false;
};

// For an Object that wants to hear from a runner. Those on the runner's own object do so without asking.
class NetworkRunnerCallbacks {
 public:
  virtual ~NetworkRunnerCallbacks() = default;

  virtual void OnPlayerJoined(NetworkRunner&, PlayerRef) {}
  // On the host the leaver's objects are despawned right after this.
  virtual void OnPlayerLeft(NetworkRunner&, PlayerRef) {}
  virtual void OnInput(NetworkRunner&, NetworkInput&) {}
  virtual void OnInputMissing(NetworkRunner&, PlayerRef) {}
  // The last callback, after every object is despawned.
  virtual void OnShutdown(NetworkRunner&, ShutdownReason) {}
  virtual void OnConnectedToServer(NetworkRunner&) {}
  virtual void OnDisconnectedFromServer(NetworkRunner&) {}
  virtual void OnConnectRequest(NetworkRunner&, ConnectRequest&) {}
  virtual void OnConnectFailed(NetworkRunner&, ShutdownReason) {}
  // The directory has given this peer its token for joining.
  virtual void OnCustomAuthenticationResponse(NetworkRunner&) {}
  virtual void OnSceneLoadStart(NetworkRunner&) {}
  // After the new scene's OnStart hooks.
  virtual void OnSceneLoadDone(NetworkRunner&) {}

  // No session raises these: there are no loose messages, no list of sessions, and no handing over of the host.
  virtual void OnUserSimulationMessage(NetworkRunner&) {}
  virtual void OnReliableDataReceived(NetworkRunner&) {}
  virtual void OnSessionListUpdated(NetworkRunner&) {}
  virtual void OnHostMigration(NetworkRunner&) {}
};

// Loads the scenes that the host names. A session without one stays in whatever scene each peer is in.
class NetworkSceneManager final : public Component {
 public:
  void BeginLoad(int buildIndex);
  // True once for each load, in the first frame of its scene.
  bool TakeFinishedLoad();
  bool IsLoading() const { return load != nullptr; }

 private:
  std::shared_ptr<SceneLoad> load;
};

inline constexpr uint16_t kDefaultSessionPort = 8080;

// Where a host is really bound and reached: App().Get<NetworkEndpoint>(), read from the environment.
struct NetworkEndpoint {
  NetworkEndpoint();

  std::optional<uint16_t> port;  // TOVAKE_PORT
  std::string publicAddress;     // TOVAKE_PUBLIC_ADDRESS
};

struct StartGameArgs {
  SessionMode mode = SessionMode::Single;
  std::string sessionName;
  int playerCount = 1;
  std::optional<int> scene;
  Ref<NetworkObjectPool> objectPool;
  Ref<NetworkSceneManager> sceneManager;
  bool disableClientSession = false;  // the automatic mode only joins
  std::optional<uint16_t> port;       // to bind as host; TOVAKE_PORT takes its place when set
  // Without the directory, or a name to ask it for, the session is the one at TOVAKE_PUBLIC_ADDRESS (else on this
  // machine) and the default port, and nobody's identity is verified.
  bool useDirectory = true;
};

struct SpawnArgs {
  std::optional<Vec3> position;  // else the template's
  std::optional<Quat> rotation;
  PlayerRef inputAuthority;
  // Runs on the spawning peer alone, before anybody sees the object. Replicated values can be written in it.
  std::function<void(NetworkRunner&, NetworkObject&)> onBeforeSpawned;
  std::optional<PredictionKey> predictionKey;
};

// Runs one session on this peer. It keeps its object across scenes, and destroys it when it shuts down.
class NetworkRunner final : public Component {
 public:
  using StartCallback = std::function<void(bool ok, ShutdownReason reason)>;

  NetworkRunner();
  ~NetworkRunner() override;

  // Calls back in a later frame, before any player joins; on failure, after OnShutdown. A start that is cut short by
  // Shutdown does not call back.
  void StartGame(StartGameArgs args, StartCallback done);
  // Asked for inside a tick or a callback, it takes effect right after that.
  void Shutdown(ShutdownReason reason = ShutdownReason::Ok);
  void AddCallbacks(NetworkRunnerCallbacks& listener);

  bool IsRunning() const { return state == State::Running; }
  // Holds the state authority: a dedicated server, a playing host or a single player.
  bool IsServer() const { return isServer; }
  bool IsClient() const { return session && !isServer; }
  // Has a local player: anything but a dedicated server.
  bool IsPlayer() const { return args.mode != SessionMode::Server; }
  PlayerRef LocalPlayer() const { return localPlayer; }
  std::span<const PlayerRef> ActivePlayers() const;
  ConnectionType CurrentConnectionType() const { return IsClient() ? ConnectionType::Direct : ConnectionType::None; }
  // In seconds, between a player and the host, as far as this peer knows it: on a client, its own.
  double GetPlayerRtt(PlayerRef player) const;
  // On the host: who the directory says a remote player is. Empty when nobody vouched for them.
  std::string VerifiedPlayerId(PlayerRef player) const;

  // The tick being run; between ticks, the latest. Ticks start at 1.
  int Tick() const { return tick; }
  float SimulationTime() const { return static_cast<float>(tick) / kTickRate; }
  static constexpr float DeltaTime() { return kTickDuration; }
  bool IsResimulation() const { return isResimulation; }
  bool IsForward() const { return !isResimulation; }

  // The host spawns for everybody. A client gets a predicted copy if it gives a key, the same one for the same key,
  // and otherwise null.
  NetworkObject* Spawn(const GameObject& prefab, const SpawnArgs& spawn = {});
  NetworkObject* Spawn(const Component& prefab, const SpawnArgs& spawn = {}) {
    return Spawn(prefab.GetGameObject(), spawn);
  }
  // Does nothing on a client, except to a predicted copy when that is allowed. Asked for inside a tick, it takes
  // effect right after that tick; the object ticks no more.
  void Despawn(NetworkObject& object, bool allowPredicted = false);

  // On the host: takes every peer to that scene. Objects that are not kept across scenes are despawned.
  void SetActiveScene(int buildIndex);
  // The build index that the host last named, or -1.
  int CurrentScene() const;

  // On the host: whether newcomers are let in.
  bool isOpen = true;
  // On a client, for each state from the host: by how far a predicted object of the player's own was moved, and the
  // tick of that state.
  Event<float, int> CorrectionEvent;

 private:
  friend class NetworkBehaviour;
  friend class Replica;
  friend class Session;
  friend class SessionStarter;

  enum class State { Idle, Starting, Running, Stopped };

  void OnDestroy() override;
  void Step();
  void Render();
  void Stop(ShutdownReason reason);
  void FinishStart();
  template <class... Parameters, class... Arguments>
  void Notify(void (NetworkRunnerCallbacks::*callback)(NetworkRunner&, Parameters...), Arguments&&... arguments) {
    for (size_t i = 0, count = listeners.size(); i < count; ++i) {
      if (NetworkRunnerCallbacks* listener = listeners[i]) {
        Guarded(listeners[i].GetObject(), [&] { (listener->*callback)(*this, arguments...); });
      }
    }
  }
  const InputWords* FindInput(PlayerRef player) const;

  StartGameArgs args;
  StartCallback startCallback;
  State state = State::Idle;
  std::unique_ptr<class SessionStarter> starter;
  std::unique_ptr<Session> session;
  std::vector<Ref<NetworkRunnerCallbacks>> listeners;
  bool isServer = false;
  PlayerRef localPlayer;
  int tick = 1;
  bool isResimulation = false;
};

}  // namespace tovake
