#pragma once

#include "framework/core/base/singleton.h"
#include "platform/net/session_types.h"
#include "platform/online/wire/matchmaking.h"

namespace tovake::BackendModule {

// Names the local player in lobbies and tickets, and keeps the last match. Filled at start-up, and kept for the run.
class BackendMatchmakingPlayerData : public Singleton<BackendMatchmakingPlayerData> {
 public:
  void SaveLoginData(std::string customId, std::string sessionTicket, std::string backendId, wire::EntityKey entityKey);
  void SaveMathmakingPlayers(std::string matchId, std::vector<wire::MatchPlayer> playersWithTeamAssignment);
  void SavePlayerRef(PlayerRef player) { playerRef = player; }
  void ClearPlayerData() { SaveMathmakingPlayers("", {}); }

  wire::EntityKey GetMultiplayerEntityKey() const { return EntityKey; }
  const std::string& DisplayName() const;

  std::string CustomId;
  std::string SessionTicket;
  std::string BackendId;
  wire::EntityKey EntityKey;
  std::string MatchId;
  std::vector<wire::MatchPlayer> PlayersWithTeamAssignment;
  PlayerRef playerRef;

 private:
  void OnCreate() override { GetGameObject().KeepAcrossScenes(); }
};

// The record. Throws in a scene that has none.
BackendMatchmakingPlayerData& LocalBackendPlayer();

}  // namespace tovake::BackendModule
