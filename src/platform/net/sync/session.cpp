/*
 * Creates and removes a peer's replicas and runs frames and ticks over them. Hooks called on the
 * way may despawn objects or ask for a shutdown, so Despawn and RequestShutdown only leave a mark,
 * which the outermost Busy acts on as it ends. Create enters a replica in the replica list and the
 * tick lists, and Forget takes it off both before ending its life.
 */
#include "platform/net/sync/session.h"

#include <stdexcept>

#include "platform/physics/physics.h"

namespace tovake {

Session::Busy::~Busy() {
  // The depth falls only after this clean-up, so a Busy opened meanwhile by Forget or Despawn is
  // at depth 2 and starts no second clean-up inside the first.
  if (session.depth == 1) {
    session.FinishDespawns();
    if (session.shutdownReason) session.runner.Stop(*session.shutdownReason);
  }
  --session.depth;
}

Session::Session(NetworkRunner& runner, PlayerRef localPlayer, bool isServer) : runner(runner) {
  runner.localPlayer = localPlayer;
  runner.isServer = isServer;
  App().Get<Physics>().contactDriver = runner;
}

void Session::Step() {
  const Busy busy(*this);
  // Only what was drawn has to be put back first, and a peer without a player draws nothing.
  if (runner.IsPlayer()) ForEachReplica([](Replica& replica) { replica.BeforeTicks(); });
  Advance(App().clock.preciseUnscaledTime);
  if (runner.IsPlayer()) ForEachReplica([](Replica& replica) { replica.Draw(); });
}

void Session::Render() {
  const Busy busy(*this);
  ForEachReplica([](Replica& replica) { replica.Render(); });
}

void Session::RequestShutdown(ShutdownReason reason) {
  const Busy busy(*this);
  // The first reason stays, whatever is asked for later. With no other Busy open, the runner is
  // stopped before this returns.
  shutdownReason = shutdownReason.value_or(reason);
}

Replica& Session::Create(const GameObject& prefab, const NetworkPose& pose, const ObjectState& identity) {
  if (!prefab.GetComponent<NetworkObject>()) {
    throw std::invalid_argument(prefab.DebugName() + " cannot be spawned: its root needs a NetworkObject");
  }
  NetworkObject* object = Args().objectPool ? Args().objectPool->Take(prefab) : nullptr;
  if (!object) object = InstantiateInactive(prefab).GetComponent<NetworkObject>();
  Replica& replica = object->GetReplica();
  object->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
  // A pooled object may still have the scale of its last life, and the pose sets only position and
  // rotation.
  object->GetTransform().SetLocalScale(prefab.GetTransform().LocalScale());
  object->GetGameObject().SetActive(true);
  replica.Begin(runner, prefab, identity);
  replicas.push_back(&replica);
  ticks.Enlist(replica);
  return replica;
}

Replica& Session::CreateLocally(const GameObject& prefab, const SpawnArgs& spawn, const ObjectState& identity) {
  const Transform& original = prefab.GetTransform();
  const NetworkPose pose{spawn.position.value_or(original.LocalPosition()),
                         spawn.rotation.value_or(original.LocalRotation())};
  Replica& replica = Create(prefab, pose, identity);
  if (spawn.onBeforeSpawned) Guarded(&replica.object, [&] { spawn.onBeforeSpawned(runner, replica.object); });
  replica.StoreSpawnState();
  return replica;
}

Replica* Session::FindReplica(int id) const {
  const auto found = std::ranges::find(replicas, id, [](const Replica* replica) { return replica->identity.id; });
  // Unconfirmed copies share id 0, so 0 finds none rather than the first of them.
  return id != 0 && found != replicas.end() ? *found : nullptr;
}

void Session::Despawn(Replica& replica) {
  const Busy busy(*this);
  replica.isLeaving = hasLeavers = true;
}

void Session::DespawnAll() {
  // Keeps the scope inside Despawn from being the outermost, which would erase from the list while
  // the loop walks it.
  const Busy busy(*this);
  for (Replica* replica : replicas) Despawn(*replica);
  FinishDespawns();
}

// Newest first, so that an object can still rely on those that were there before it.
void Session::FinishDespawns() {
  while (hasLeavers) {
    // Searched anew each time, as ending one life may mark others. With A, B and C listed and A
    // and C marked, C goes first; if its end marks B, B goes before A.
    const auto leaver = std::find_if(replicas.rbegin(), replicas.rend(), [](Replica* each) { return each->isLeaving; });
    hasLeavers = leaver != replicas.rend();
    if (!hasLeavers) return;

    Replica& replica = **leaver;
    Forget(replica);
    replica.object.GetGameObject().SetActive(false);
    if (replica.object.pooled && Args().objectPool && !IsStopping()) {
      Args().objectPool->Keep(*replica.prefab, replica.object);
    } else {
      Destroy(replica.object.GetGameObject());
    }
  }
}

void Session::Forget(Replica& replica) {
  std::erase(replicas, &replica);
  ticks.Delist(replica);
  if (App().IsQuitting()) return;
  const Busy busy(*this);
  replica.End();
}

void Session::RunTick(int tick, bool isResimulation) {
  runner.tick = tick;
  runner.isResimulation = isResimulation;
  for (size_t phase = 0; phase < kTickPhaseCount; ++phase) ticks.Run(static_cast<TickPhase>(phase), tick);
  if (!isResimulation) App().Get<Physics>().UpdateContacts();
  // State is stored after every phase has run on all objects, so it includes what they changed in
  // each other. The list is counted here, so objects spawned during the phases are visited too.
  ForEachReplica([&](Replica& replica) {
    if (replica.IsDue(tick)) replica.StoreState(tick);
  });
  runner.isResimulation = false;
}

InputWords Session::PollInput() {
  NetworkInput input;
  Notify(&NetworkRunnerCallbacks::OnInput, input);
  return input.words;
}

void Session::RunChangeHandlers() {
  ForEachReplica([](Replica& replica) { replica.RunChangeHandlers(); });
}

void Session::SwitchScene(int buildIndex) {
  if (!Args().sceneManager) return LogError("A session without a scene manager cannot switch scenes");
  const Busy busy(*this);
  sceneIndex = buildIndex;
  // SerializeSession compares this count but not sceneIndex, so loading scene 2 again from scene 2
  // still shows as a change.
  ++sceneSwitches;
  for (Replica* replica : replicas) {
    if (!replica->object.GetGameObject().IsKeptAcrossScenes()) Despawn(*replica);
  }
  Args().sceneManager->BeginLoad(buildIndex);
  Notify(&NetworkRunnerCallbacks::OnSceneLoadStart);
}

bool Session::IsLoadingScene() const { return Args().sceneManager && Args().sceneManager->IsLoading(); }

bool Session::TakeFinishedSceneLoad() { return Args().sceneManager && Args().sceneManager->TakeFinishedLoad(); }

}  // namespace tovake
