#pragma once

#include "platform/net/session_types.h"
#include "platform/scene/object.h"

namespace tovake {

class PlayerController;
class PlayerDataNetworked;
class PlayerNetworkObject;

// One participant, human or bot.
struct SessionPlayerInfo {
  SessionPlayerInfo() = default;
  SessionPlayerInfo(PlayerRef player, PlayerNetworkObject* object, PlayerDataNetworked* record);

  bool IsLocal() const;

  PlayerRef playerRef;  // none for a bot
  Ref<PlayerNetworkObject> playerNetworkObject;
  Ref<PlayerDataNetworked> dataNetworked;
  Ref<PlayerController> playerGameController;  // once the hero is spawned
  bool disconnected = false;                   // its objects are gone then
};

}  // namespace tovake
