/*
 * Holds what the login and the latest match tell about the local player, for the managers to read
 * through LocalBackendPlayer.
 */
#include "backend/play/matchmaking_player_data.h"

#include "backend/account/account_manager.h"
#include "platform/data/describe.h"

namespace tovake::BackendModule {

REGISTER_TYPE(BackendMatchmakingPlayerData);

void BackendMatchmakingPlayerData::SaveLoginData(std::string customId, std::string sessionTicket, std::string backendId,
                                                 wire::EntityKey entityKey) {
  CustomId = std::move(customId);
  SessionTicket = std::move(sessionTicket);
  BackendId = std::move(backendId);
  EntityKey = std::move(entityKey);
}

// The id and the players are replaced together, so they belong to the same match.
void BackendMatchmakingPlayerData::SaveMathmakingPlayers(std::string matchId,
                                                         std::vector<wire::MatchPlayer> playersWithTeamAssignment) {
  MatchId = std::move(matchId);
  PlayersWithTeamAssignment = std::move(playersWithTeamAssignment);
}

// Read from the account manager at each call, so no copy here can go stale.
const std::string& BackendMatchmakingPlayerData::DisplayName() const { return *BackendAccountManager::UserDisplayName; }

// The component must exist before the first call.
BackendMatchmakingPlayerData& LocalBackendPlayer() { return *Ref(BackendMatchmakingPlayerData::instance()); }

}  // namespace tovake::BackendModule
