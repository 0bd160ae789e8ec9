// What the lobby and the matchmaking need of the menu's panels, which they cannot include.
#pragma once

#include "platform/online/wire/protocol.h"

namespace tovake::BackendModule {

class ITeamPanel {
 public:
  virtual ~ITeamPanel() = default;

  virtual void ShowTeam() = 0;
  // Makes this player the host of a new team.
  virtual void OnCreateLobby(const std::string& lobbyId) = 0;
  virtual std::vector<wire::EntityKey> GetTeammateEntityKeys() const = 0;
};

class ITeamInvitePanel {
 public:
  virtual ~ITeamInvitePanel() = default;

  // Waits for the former host's next invite, and accepts it.
  virtual void RestoreLobby(const std::string& prevHostId, const std::string& prevConnectionString) = 0;
};

}  // namespace tovake::BackendModule
