#pragma once

#include <map>

#include "session/players/player_data_networked.h"

namespace tovake {

class PlayerController;

// Every peer's register of the participants' records. Lookups give null, "" or 0 for whoever is not there.
class NetworkPlayersData : public Component {
 public:
  using Records = std::vector<PlayerDataNetworked*>;

  // No player means a bot.
  void RegisterPlayerData(PlayerRef player, PlayerDataNetworked& record);
  void DeregisterPlayerData(PlayerRef player);
  void ClearAllDatas();

  PlayerDataNetworked* GetPlayerData(int teamId, int playerIndex) const;
  PlayerDataNetworked* GetPlayerData(PlayerRef player) const;
  std::string GetPlayerName(PlayerRef player) const;
  int GetTeamId(PlayerRef player) const;
  int GetPlayerIndex(PlayerRef player) const;
  // On the host only.
  PlayerDataNetworked* GetBotPlayerData(const PlayerController& controller) const;
  PlayerDataNetworked* GetBotPlayerData(int playerIndex) const;

  // Humans while they are spawned; bots until the registry is cleared, so the round's screens still show one that
  // has gone.
  Records GetAllPlayersData() const;
  Records GetAllBotPlayersData() const;
  Records GetAllPlayersAndBotsData() const;
  const std::vector<PlayerDataNetworkedCache>& GetAllPlayersDataCaches() const { return playerDataCaches; }
  std::vector<std::string> GetCurrentWaitingPlayerNames() const;

  // A dedicated server takes team 1's side.
  bool IsSameTeam(PlayerRef player) const;
  bool IsBotPlayerSameTeam(int teamId) const;
  bool AreAllPlayersLoadedTargetScene(int sceneIndex) const;
  bool AreAllPlayersInteractConfirmed() const;
  bool AreAllPlayersReady() const;

  void Server_ResetAllClientsInteractConfirmedState();
  void OnRoundStarted();
  void LogPlayerInfos() const;

  Ref<PlayerDataNetworked> localPlayerData;
  Event<> PlayerDataRegisteredEvent;
  Event<> PlayerDataDeregisteredEvent;
  Event<> PlayerTeamIdChangedEvent;

 private:
  void OnPlayerTeamIdChanged() { PlayerTeamIdChangedEvent.Raise(); }
  bool AllHumans(auto condition) const;

  std::map<PlayerRef, Ref<PlayerDataNetworked>> playerDataLookup;
  std::vector<Ref<PlayerDataNetworked>> botPlayerDatas;
  std::vector<PlayerDataNetworkedCache> playerDataCaches;  // as of the round's start: humans, then bots
};

}  // namespace tovake
