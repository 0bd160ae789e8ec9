// The player at this device: their choices, and their place in the present session.
#pragma once

#include <optional>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"
#include "session/players/session_player_info.h"

namespace tovake {

class PlayerProfileDataSO;
enum class GameModeType;

NAMED_ENUM(ConnectionMode, AutoHostOrClient, Server, Client);

// Set by the menus and by matchmaking, and sent to the host on joining.
class PlayerData : public Component {
 public:
  static void Describe(Type<PlayerData>& type);

  static std::string GetRandomPlayerName();
  void UpdatePlayerName();
  int GetCharacterIndex() const;
  void SwitchNextCharacter();

  Ref<PlayerProfileDataSO> profileDataSO;
  std::string playerName;
  int selectedCharacterIndex = 6;
  int tryCharacterIndex = 6;  // for the tutorial
  ConnectionMode selectedConnectionMode = ConnectionMode::AutoHostOrClient;
  GameModeType selectedGameMode{};  // a vote; in a private room, the host's decides
  int preferedTeamId = 0;           // as matchmaking assigned it, or 0
};

// Sends the local player's requests. Without a local player, as on a dedicated server, they do nothing.
class LocalPlayerSessionInfoHolder : public Component {
 public:
  void RegisterLocalPlayerSessionInfo(PlayerNetworkObject& object);
  void ClearData() { localSessionPlayerInfo.reset(); }

  void SetPlayerReadyState(bool isReady);
  void SetSelectedCharacterIndex(int characterIndex);
  void OnUserInteractConfirmed();

  bool IsLocalPlayer(PlayerRef player) const;
  PlayerDataNetworked* GetLocalPlayerNetworkData() const;
  PlayerRef GetLocalPlayerRef() const;
  // Both are 1 without a local player.
  int GetLocalTeamId() const;
  int GetLocalPlayerIndex() const;
  // The round trip in seconds, or -1.
  double GetLocalPlayerPing() const;

  std::optional<SessionPlayerInfo> localSessionPlayerInfo;
};

}  // namespace tovake
