#pragma once

#include <map>
#include <set>

#include "platform/net/network_runner.h"
#include "session/players/session_player_info.h"

namespace tovake {

class HostNetworkObject;
enum class ConnectionMode;
enum class GameModeType;

struct NetworkSceneIndexes {
  static void Describe(Type<NetworkSceneIndexes>& type);

  int roomSceneIndex = -1;  // negative: the session starts in whatever scene each peer is in
  int gameSceneIndex = 2;
};

// Owns one session: starts its runner, answers the runner's callbacks, and on the host keeps the list of participants.
class NetworkSpawner : public Component, public NetworkRunnerCallbacks {
 public:
  static void Describe(Type<NetworkSpawner>& type);

  // A private room's status lines, for the menu to show as prompts.
  static inline AppLocal<Event<const std::string&>> PrivateRoomStatusEvent;

  static SessionMode GetSessionConnectionMode(ConnectionMode mode);
  static void SetStatus(const std::string& msg, bool isTemporary);

  void StartSession(const std::string& sessionId);
  void StartTutorialSession();
  void LeaveSession();
  void CloseSession();
  NetworkRunner* GetRunner() const { return runner; }

  bool CanStartGame() const;
  void CreateAI();
  // Bots in every seat that the mode has and nobody holds.
  void FillEmptySeatsWithBots();
  // The humans' vote among the online modes; chance settles a tie, or the lack of votes.
  GameModeType GetMostPreferGameMode() const;

  Ref<NetworkObject> hostNetworkPrefab;
  Ref<NetworkObject> playerNetworkPrefab;
  bool requireAllPlayersReady = true;
  NetworkSceneIndexes networkSceneIndexes;
  bool disableClientSession = false;
  bool useFixSessionName = false;
  std::string sessionName;
  int testAiCount = 0;
  std::vector<int> testAiCharacterIndexes;
  bool enableKeyboardMouseInput = false;

  // Filled on the host only. Whoever leaves after Standby stays listed, as disconnected.
  std::map<PlayerRef, std::shared_ptr<SessionPlayerInfo>> playerLookup;
  std::map<int, std::shared_ptr<SessionPlayerInfo>> botPlayerLookup;
  int ServerCurrentSceneIndex = 0;  // kept on a dedicated server, which has no record to report it in

 private:
  void OnPlayerJoined(NetworkRunner&, PlayerRef player) override;
  void OnPlayerLeft(NetworkRunner&, PlayerRef player) override;
  void OnInput(NetworkRunner&, NetworkInput& input) override;
  void OnShutdown(NetworkRunner&, ShutdownReason) override;
  void OnDisconnectedFromServer(NetworkRunner&) override;
  void OnConnectRequest(NetworkRunner&, ConnectRequest& request) override;
  void OnSceneLoadDone(NetworkRunner&) override;
  void OnConnectedToServer(NetworkRunner&) override { LogInfo("OnConnectedToServer"); }
  void OnConnectFailed(NetworkRunner&, ShutdownReason) override { LogInfo("OnConnectFailed"); }
  void OnUserSimulationMessage(NetworkRunner&) override { LogInfo("OnUserSimulationMessage"); }
  void OnSessionListUpdated(NetworkRunner&) override { LogInfo("OnSessionListUpdated"); }
  void OnCustomAuthenticationResponse(NetworkRunner&) override { LogInfo("OnCustomAuthenticationResponse"); }
  void OnHostMigration(NetworkRunner&) override { LogInfo("OnHostMigration"); }
  void OnReliableDataReceived(NetworkRunner&) override { LogInfo("OnReliableDataReceived"); }
  void OnSceneLoadStart(NetworkRunner&) override { LogInfo("OnSceneLoadStart"); }

  void StartRunner(StartGameArgs args, std::function<void(bool ok)> done);
  void ReportStart(bool ok, ShutdownReason reason);
  void SpawnHostNetworkObj();
  std::shared_ptr<SessionPlayerInfo> SpawnPlayerObject(PlayerRef player);
  void Seat(const std::shared_ptr<SessionPlayerInfo>& info);
  int DrawBotHero(const PlayerDataNetworked& bot) const;

  Ref<NetworkRunner> runner;
  Ref<NetworkObjectPool> networkObjectPool;
  Ref<HostNetworkObject> hostNetworkObject;
  int remainingPlayerCount = 0;
  int nextBotId = 0;
  std::set<std::string> admittedPlayerIds;
};

}  // namespace tovake
