#pragma once

#include "platform/net/network_behaviour.h"
#include "platform/net/sync/messages.h"
#include "platform/net/sync/network_members.h"
#include "platform/scene/hook_list.h"

namespace tovake {

class NetworkTransform;
class TickLists;

// The inside of a NetworkObject: its state as one row of words, and the calls into its behaviours. The row starts with
// the pose, which only a NetworkTransform changes after the spawn, and ends with what only the owner is sent.
class Replica {
 public:
  static constexpr int kPoseWords = tovake::kPoseWords;
  static NetworkPose ReadPose(std::span<const int32_t> words);

  explicit Replica(NetworkObject& object);

  // Starts a life: fresh state, and a lease on every component.
  void Begin(NetworkRunner& newRunner, const GameObject& newPrefab, const ObjectState& newIdentity);
  // Takes the pose and the mirrors' state from the scene.
  void StoreSpawnState();
  void RunSpawned();
  void RunPredictedSpawned();
  void Confirm(const ObjectState& confirmed);
  void RunPredictionFailed();
  void End();

  void BeforeTicks();
  // It has not run the tick yet, and runs it here.
  bool IsDue(int tick) const { return isSimulated && tickedThrough < tick; }
  void StoreState(int tick);
  void RunProxyTick();
  void LoadState(std::span<const int32_t> state, int tick);
  // Undoes what this peer has written since, and nothing else.
  void RestoreWords(std::span<const int32_t> state) { std::ranges::copy(state, words.begin()); }
  void AbsorbCorrection(Vec3 correction);
  void RunChangeHandlers();
  void Draw();
  void Render();

  bool Route(NetworkBehaviour& behaviour, const void* tag, Bytes arguments);
  // The behaviour has been enabled or disabled, or its object activated or deactivated.
  void OnRunningChanged(const NetworkBehaviour& behaviour);
  // Ignores a call that `sender` has no right to, or that makes no sense.
  void Deliver(const RemoteCall& call, PlayerRef sender);

  NetworkPose Pose() const { return ReadPose(words); }
  void SetPose(const NetworkPose& pose);
  std::span<const int32_t> Words() const { return words; }
  bool Fits(const ObjectState& state) const;
  bool Moves() const;
  Session& GetSession() const;

  bool IsUnconfirmed() const { return isSpawned && identity.id == 0; }
  bool HasInputAuthority() const;
  bool IsProxy() const { return isSpawned && !isSimulated; }

  NetworkObject& object;
  Ref<NetworkRunner> runner;
  Ref<const GameObject> prefab;
  ObjectState identity;
  bool isSpawned = false;
  bool isSimulated = false;
  bool isLeaving = false;  // to be despawned as soon as that is safe
  int spawnTick = 0;
  int tickedThrough = 0;
  PlayerRef callSender;

 private:
  friend class TickLists;
  using Hook = void (NetworkBehaviour::*)();

  struct Field {
    Ref<NetworkBehaviour> behaviour;
    const NetworkedField* description;
    int firstWord = 0;
    int wordCount = 0;  // the description's, kept here for the change handlers' comparisons each tick
  };

  struct Method {
    Ref<NetworkBehaviour> behaviour;
    const RpcMethod* description;
  };

  // A behaviour on the list of a hook that runs every frame, with whether it is active and enabled. That is kept up to
  // date as it changes, so that a frame need not visit a behaviour, let alone its object, to pass over one that is
  // switched off. A behaviour stops running before it is destroyed, so the pointer is only followed while it is sound.
  struct Listed {
    explicit operator bool() const { return behaviour != nullptr; }

    NetworkBehaviour* behaviour = nullptr;
    bool isRunning = false;
  };

  void AddTree(const Transform& root);
  void Add(NetworkBehaviour& behaviour);
  void LayOutWords();
  void ForEachBehaviour(Hook hook);
  bool CanRun(const NetworkBehaviour* behaviour) const;
  void RunPredictedUpdate(TickPhase phase);
  void RunRepeatedHook(HookList<Listed>& list, Hook hook, bool NetworkBehaviour::* isOverridden);

  std::vector<Ref<Component>> components;
  std::vector<Ref<NetworkBehaviour>> behaviours;
  std::array<std::vector<Ref<NetworkBehaviour>>, kTickPhaseCount> tickers;  // by phase; TickLists runs them
  HookList<Listed> renderers;
  std::vector<Ref<NetworkBehaviour>> proxyTickers;
  std::vector<Ref<NetworkMirror>> mirrors;
  Ref<NetworkTransform> networkTransform;
  std::vector<Field> fields;
  std::vector<Field> watchedFields;
  std::vector<Method> methods;

  int sharedWordCount = 0;
  PositionWords positionWords;
  int firstWatchedWord = 0;
  std::vector<int32_t> words;
  std::vector<int32_t> announced;  // the watched words, as the change handlers last saw them
  std::vector<int32_t> scratch;
  bool hasRunSpawned = false;
  const void* deliveredTag = nullptr;
};

// What runs in each phase of a tick: the behaviours of all of a session's simulated objects, in the order of spawning
// and then in that of their templates. One list for all of them costs a tick a step per behaviour, rather than a call
// per object and phase, most of which would find nothing to run.
//
// An object is listed from its spawn until it is forgotten. A behaviour is listed with whether it is active and
// enabled, which is kept up to date as it changes; one that is switched off keeps its place for when it is switched on
// again, and one that turns out not to override OnTick leaves for good. A behaviour stops running before it is
// destroyed, so its pointer is only followed while it is running, and an object that is forgotten while a phase runs
// only leaves gaps (see HookList), so that the walk never follows its pointer again. An unconfirmed predicted
// copy runs PredictedSpawnUpdate on all of its behaviours of the phase instead, and holds one place in each list,
// which its behaviours take over once it is confirmed.
class TickLists {
 public:
  void Enlist(Replica& replica);
  void Delist(const Replica& replica);
  void Confirm(Replica& replica);
  void OnRunningChanged(const NetworkBehaviour& behaviour, TickPhase phase, bool isRunning);
  void Run(TickPhase phase, int tick);

 private:
  struct Entry {
    explicit operator bool() const { return replica != nullptr; }

    NetworkBehaviour* behaviour = nullptr;  // none for an unconfirmed copy's place
    Replica* replica = nullptr;
    bool isRunning = false;
  };

  // The entries of the replica's behaviours of that phase, or its one place while it is unconfirmed.
  static void Append(std::vector<Entry>& entries, Replica& replica, TickPhase phase);

  std::array<HookList<Entry>, kTickPhaseCount> lists;
  std::vector<Entry> appended;  // reused, so that a steady tick allocates nothing
};

}  // namespace tovake
