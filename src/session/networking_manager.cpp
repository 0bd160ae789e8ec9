/*
 * Opens, starts and ends sessions for the rest of the game and holds what belongs to the present
 * one. A start fixes the game mode, sizes the teams by it, and only then hands over to a
 * NetworkSpawner, created on demand, which runs the session. StartGame does nothing until the host
 * object has reported in through OnHostNetworkObjectSpawned. When the runner shuts down, the
 * spawner calls ResetForNextGame, which clears the state for the next session.
 */
#include "session/networking_manager.h"

#include "framework/core/scenes/scene_flow.h"
#include "match/modes/game_mode.h"
#include "match/tutorial.h"
#include "platform/data/describe.h"
#include "platform/online/hosting_agent.h"
#include "platform/scene/timers.h"
#include "session/headless/headless_manager.h"
#include "session/host_network_object.h"
#include "session/network_spawner.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "session/players/teams.h"

namespace tovake {
namespace {

constexpr int kLauncherScene = 0;
constexpr float kQuitDelayAfterLeaving = 15;

}  // namespace

REGISTER_TYPE(NetworkingManager);
REGISTER_TYPE(SessionEventsHandler);

void NetworkingManager::Describe(Type<NetworkingManager>& type) {
  type.Extends<Component>()
      .FIELD(spawnerPrefab)
      .OPTIONAL(spawnerPrefab_Tutorial)
      .FIELD(spawnerPrefab_debugLauncher)
      .FIELD(spawnerPrefab_privateRoom)
      .FIELD(teamsManager)
      .FIELD(networkPlayersData)
      .FIELD(localSessionInfoHolder)
      .FIELD(playerLocalData);
}

int NetworkingManager::HomeScene() { return *IsLauncherMode ? kLauncherScene : SceneIndexer::MainMenu; }

// Also null while a spawner exists but has not started its runner, so a start can still go ahead
// then.
NetworkRunner* NetworkingManager::Runner() const { return networkSpawner ? networkSpawner->GetRunner() : nullptr; }

NetworkSpawner& NetworkingManager::GetNetworkSpawner() {
  if (networkSpawner) return *networkSpawner;
  Ref<NetworkSpawner> prefab = spawnerPrefab;
  // The first match wins: the debug launcher goes before a private room, and that before the
  // tutorial. The tutorial template is optional, and without it the tutorial uses the ordinary
  // one. The instance is kept until LeaveSession or ResetForNextGame lets go of it.
  if (*debugLauncher) {
    prefab = spawnerPrefab_debugLauncher;
  } else if (*IsPrivateRoomMode) {
    prefab = spawnerPrefab_privateRoom;
  } else if (*TutorialManager::InTutorial && spawnerPrefab_Tutorial) {
    prefab = spawnerPrefab_Tutorial;
  }
  networkSpawner = Instantiate(*prefab);
  return *networkSpawner;
}

bool NetworkingManager::PrepareTeams(GameModeType mode) {
  // Has to run before the spawner starts, which reads the player limit from this definition. For a
  // mode without one the definition stays null, the teams are left as they were, and the caller
  // must not go on.
  currentGameModeDefinition = GameModeLibrary::instance()->GetDefinition(mode);
  if (!currentGameModeDefinition) return false;
  teamsManager->Initialize(currentGameModeDefinition->maxTeamAmount, currentGameModeDefinition->maxPlayerAmountInTeam);
  return true;
}

void NetworkingManager::StartSession(const std::string& sessionId) {
  LogInfo("Networking Manager - StartSession");
  if (Runner()) return;
  const GameModeType mode = *TutorialManager::InTutorial ? GameModeType::Tutorial : playerLocalData->selectedGameMode;
  if (!PrepareTeams(mode)) {
    NetworkSpawner::SetStatus(fmt::format("Failed to start or join session: {} is not a mode to play", EnumName(mode)),
                              true);
    return OnStartNetworkSessionFailed();
  }
  // Only matchmaking assigns teams, and its last word must not follow the player into a room.
  if (*IsPrivateRoomMode || *debugLauncher) playerLocalData->preferedTeamId = 0;
  GetNetworkSpawner().StartSession(sessionId);
}

void NetworkingManager::StartTutorialSession() {
  if (!Runner() && PrepareTeams(GameModeType::Tutorial)) GetNetworkSpawner().StartTutorialSession();
}

void NetworkingManager::LeaveSession() {
  networkPlayersData->ClearAllDatas();
  localSessionInfoHolder->ClearData();
  // The spawner is asked to leave before the reference is dropped. The host object, the mode
  // definition and the final mode are not cleared here but in ResetForNextGame, when the spawner's
  // OnShutdown comes.
  if (networkSpawner) networkSpawner->LeaveSession();
  networkSpawner = nullptr;
  teamsManager->ClearAllTeams();
  if (*HeadlessManager::IsHeadless)
    StartTimer(this, kQuitDelayAfterLeaving, [] { App().Get<HostingAgent>().QuitWhenReported(); });
}

void NetworkingManager::StartGame() {
  LogInfo("NetworkingManager - StartGame");
  if (!hostNetworkObject || !hostNetworkObject->CanBeStarted()) return;
  if (*TutorialManager::InTutorial) {
    finalGameMode = GameModeType::Tutorial;
  } else {
    finalGameMode = *IsPrivateRoomMode ? playerLocalData->selectedGameMode : networkSpawner->GetMostPreferGameMode();
  }
  // The vote can settle on another mode than the one the session was opened with, so the
  // definition is fetched again before the host object starts the match.
  currentGameModeDefinition = GameModeLibrary::instance()->GetDefinition(finalGameMode);
  hostNetworkObject->StartGame();
}

void NetworkingManager::SetPlayerReadyState(bool isReady) { localSessionInfoHolder->SetPlayerReadyState(isReady); }

void NetworkingManager::SetSelectedCharacterIndex(int characterIndex) {
  localSessionInfoHolder->SetSelectedCharacterIndex(characterIndex);
}

void NetworkingManager::OnHostNetworkObjectSpawned(HostNetworkObject& object) { hostNetworkObject = object; }

void NetworkingManager::OnLocalPlayerSpawned(PlayerNetworkObject& object) {
  localSessionInfoHolder->RegisterLocalPlayerSessionInfo(object);
}

void NetworkingManager::OnRoundStarted() { networkPlayersData->OnRoundStarted(); }

void NetworkingManager::ResetForNextGame() {
  // Repeats part of what LeaveSession clears, because a runner can also shut down without
  // LeaveSession having been called.
  networkPlayersData->ClearAllDatas();
  localSessionInfoHolder->ClearData();
  networkSpawner = nullptr;
  hostNetworkObject = nullptr;
  currentGameModeDefinition = nullptr;
  finalGameMode = GameModeType::None;
  teamsManager->ClearAllTeams();
}

}  // namespace tovake
