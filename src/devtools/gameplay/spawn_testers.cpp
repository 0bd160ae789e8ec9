/*
 * Acts on a running session by hand, and tries out predicted spawning in a session of its own. The
 * spawn testers wait, spawn a prefab and let the virtual Init prepare it. In the prediction test,
 * PrespawnTestSession starts a runner and spawns a tester for each player. A press then travels as
 * input or as a remote call, and either way it raises ShootTriggerIndex, whose change fires Shoot.
 */
#include "devtools/gameplay/spawn_testers.h"

#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/round/round_controller.h"
#include "platform/net/describe_network.h"
#include "session/networking_manager.h"

namespace tovake {

REGISTER_TYPE(GameplayDebugHelper);
REGISTER_TYPE(NetworkEntitySpawnTester);
REGISTER_TYPE(NetworkCharacterSpawnTester);

void GameplayDebugHelper::Describe(Type<GameplayDebugHelper>& type) {
  type.Extends<Component>()
      .METHOD(Debug_EndRound)
      .METHOD(Debug_AddLocalScore)
      .METHOD(Debug_LeaveSession)
      .METHOD(Debug_ToggleLocalPlayerAi)
      .METHOD(Debug_InfiniteResources);
}

// Does nothing while there is no round controller.
void GameplayDebugHelper::Debug_EndRound() {
  if (HostGameRoundController* round = GameCore::Current().GameRoundController()) round->EndRound();
}

// Does nothing while there is no local player.
void GameplayDebugHelper::Debug_AddLocalScore() {
  if (PlayerController* player = GameCore::Current().gameplayManager->localPlayer) player->AddScore(1);
}

void GameplayDebugHelper::Debug_LeaveSession() { NetworkingManager::instance()->LeaveSession(); }

void NetworkEntitySpawnTester::Describe(Type<NetworkEntitySpawnTester>& type) {
  type.Extends<Component>().FIELD(prefab).FIELD(spawnDelay);
}

Routine NetworkEntitySpawnTester::SpawnRoutine() {
  co_await WaitSeconds(spawnDelay);
  // The runner is fetched after the wait, so a session that came up meanwhile is found. Without
  // one the routine ends and does not try again.
  NetworkRunner* runner = NetworkingManager::instance()->Runner();
  if (!runner) co_return;
  // Init is virtual, so binding the base class's method still runs a subclass's version.
  runner->Spawn(*prefab, {.position = GetTransform().Position(),
                          .rotation = GetTransform().Rotation(),
                          .onBeforeSpawned = std::bind_front(&NetworkEntitySpawnTester::Init, this)});
}

void NetworkCharacterSpawnTester::Describe(Type<NetworkCharacterSpawnTester>& type) {
  type.Extends<NetworkEntitySpawnTester>().FIELD(teamId).FIELD(aiControl);
}

// Runs before the spawn completes, so team and control are set by then. The prefab must carry a
// PlayerController.
void NetworkCharacterSpawnTester::Init(NetworkRunner&, NetworkObject& object) {
  Ref(object.GetComponent<PlayerController>())->InitializeAsTester(teamId, aiControl);
}

namespace Testing {

REGISTER_TYPE(PrespawnableObject);
REGISTER_TYPE(TestNetworkObjectPrespawn);
REGISTER_TYPE(PrespawnTestSession);

// Removes the predicted copy, since no confirmed object will take its place.
void PrespawnableObject::PredictedSpawnFailed() {
  LogInfo("PredictedSpawnFailed");
  Runner().Despawn(GetNetworkObject(), true);
}

// Shoot is tied to changes of ShootTriggerIndex here, so raising the index is how a shot is fired.
void TestNetworkObjectPrespawn::Describe(Type<TestNetworkObjectPrespawn>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(bulletPrefab)
      .FIELD(shootPoint)
      .NETWORKED(ShootTriggerIndex, Shoot)
      .NETWORKED_FOR_OWNER(wasPressed)
      .RPC(Rpc_Shoot, OwnerToHost)
      .METHOD(ShootBtn);
}

// Counts the start of a press only: held from tick 10 to 12, it raises the index once, at 10. A
// tick without input counts as released.
void TestNetworkObjectPrespawn::OnTick() {
  const bool isPressed = GetInput<bool>().value_or(false);
  if (isPressed && !wasPressed) ShootTriggerIndex += 1;
  wasPressed = isPressed;
}

// The call is registered from owner to host, and the index goes up only where RunsHere reports
// that the body should run.
void TestNetworkObjectPrespawn::Rpc_Shoot() {
  if (RunsHere<&TestNetworkObjectPrespawn::Rpc_Shoot>()) ShootTriggerIndex += 1;
}

void TestNetworkObjectPrespawn::Shoot() {
  LogInfo("Shoot - Tick:{}", Runner().Tick());
  // Each peer works out the key by itself, so keys match only for the same player and tick. Both
  // parts are cut to 8 bits: tick 300 becomes 44, and a player's keys repeat every 256 ticks.
  const PredictionKey key{static_cast<uint8_t>(InputAuthority().PlayerId()), static_cast<uint8_t>(Runner().Tick())};
  Runner().Spawn(*bulletPrefab, {.position = shootPoint->Position(),
                                 .rotation = GetTransform().Rotation(),
                                 .inputAuthority = InputAuthority(),
                                 .predictionKey = key});
}

void PrespawnTestSession::Describe(Type<PrespawnTestSession>& type) {
  type.Extends<Component>().FIELD(testerPrefab).METHOD(ShootByRemoteCall).METHOD(ShootByInput);
}

void PrespawnTestSession::OnStart() {
  runner = GameObject::Create("Session").AddComponent<NetworkRunner>();
  // Registered before StartGame, so that no join is missed.
  runner->AddCallbacks(*this);
  runner->StartGame({.mode = SessionMode::AutoHostOrClient, .playerCount = 6, .useDirectory = false},
                    [](bool ok, ShutdownReason reason) {
                      if (!ok) LogWarning("The test session did not start: {}", ToString(reason));
                    });
}

// The runner is null if OnStart never ran, and the shutdown is left out when the whole application
// is quitting.
void PrespawnTestSession::OnDestroy() {
  if (runner && !App().IsQuitting()) runner->Shutdown();
}

// Places testers 2 units apart along this object's right axis. Ids wrap at six, so player 7 stands
// at 2 units, where player 1 would. The input authority lets that player's presses drive the
// tester.
void PrespawnTestSession::OnPlayerJoined(NetworkRunner&, PlayerRef player) {
  const Vec3 place = GetTransform().TransformPoint(kRight * static_cast<float>(2 * (player.PlayerId() % 6)));
  runner->Spawn(*testerPrefab, {.position = place, .inputAuthority = player});
}

// Other players' testers are in the scene too, so only those this peer has input authority over
// are fired.
void PrespawnTestSession::ShootByRemoteCall() {
  for (TestNetworkObjectPrespawn* tester : FindObjectsOfType<TestNetworkObjectPrespawn>()) {
    if (tester->HasInputAuthority()) tester->ShootBtn();
  }
}

}  // namespace Testing
}  // namespace tovake
