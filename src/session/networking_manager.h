#pragma once

#include "framework/core/base/singleton.h"
#include "platform/net/session_types.h"

namespace tovake {

class GameModeDefinition;
class HostNetworkObject;
class LocalPlayerSessionInfoHolder;
class NetworkPlayersData;
class NetworkRunner;
class NetworkSpawner;
class NetworkTeamsManager;
class PlayerData;
class PlayerNetworkObject;
enum class GameModeType;

// Where the rest of the game starts, joins and leaves sessions. It lasts the whole run.
class NetworkingManager : public Singleton<NetworkingManager> {
 public:
  static void Describe(Type<NetworkingManager>& type);

  static inline AppLocal<Event<>> NetworkSessionStartSuccessfulEvent;
  static inline AppLocal<Event<>> NetworkSessionStartFailedEvent;
  static inline AppLocal<bool> IsLauncherMode;
  static inline AppLocal<bool> IsPrivateRoomMode;
  // The development launcher enters itself here, and is absent again once its scene is gone.
  static inline AppLocal<Ref<Component>> debugLauncher;

  // Whether a match's results count for the player's rank and coins.
  static bool IsBackendEnable() { return !*IsLauncherMode && !*IsPrivateRoomMode; }
  // Where a player goes after a session: the launcher if the run began there, else the menu.
  static int HomeScene();

  // Null outside a session.
  NetworkRunner* Runner() const;
  // Makes one, from the template that fits the present mode, when there is none.
  NetworkSpawner& GetNetworkSpawner();

  void StartSession(const std::string& sessionId);
  void StartTutorialSession();
  // Closes the session if this peer is its host.
  void LeaveSession();
  // On the host, in Standby: fixes the mode and starts the match.
  void StartGame();

  void SetPlayerReadyState(bool isReady);
  void SetSelectedCharacterIndex(int characterIndex);

  void OnHostNetworkObjectSpawned(HostNetworkObject& object);
  void OnLocalPlayerSpawned(PlayerNetworkObject& object);
  void OnRoundStarted();
  void OnStartNetworkSessionSuccessful() { NetworkSessionStartSuccessfulEvent->Raise(); }
  void OnStartNetworkSessionFailed() { NetworkSessionStartFailedEvent->Raise(); }
  void ResetForNextGame();

  Ref<NetworkSpawner> spawnerPrefab;
  Ref<NetworkSpawner> spawnerPrefab_Tutorial;
  Ref<NetworkSpawner> spawnerPrefab_debugLauncher;
  Ref<NetworkSpawner> spawnerPrefab_privateRoom;
  Ref<NetworkTeamsManager> teamsManager;
  Ref<NetworkPlayersData> networkPlayersData;
  Ref<LocalPlayerSessionInfoHolder> localSessionInfoHolder;
  Ref<PlayerData> playerLocalData;

  // These belong to the present session.
  Ref<NetworkSpawner> networkSpawner;
  Ref<HostNetworkObject> hostNetworkObject;
  Ref<GameModeDefinition> currentGameModeDefinition;
  GameModeType finalGameMode{};

 private:
  void OnCreate() override { PersistOrDestroyDuplicate(); }
  bool PrepareTeams(GameModeType mode);
};

// Tells the screens how a session is getting on.
class SessionEventsHandler : public Singleton<SessionEventsHandler> {
 public:
  void OnSceneLoadingDone() { SceneLoadingDoneHandler.Raise(); }
  void SetSessionStatus(const std::string& message, bool isTemporary) {
    SessionStatusSetter.Raise(message, isTemporary);
  }

  Event<> SceneLoadingDoneHandler;
  Event<const std::string&, bool> SessionStatusSetter;
};

}  // namespace tovake
