// How the round's turning points get from the host to every peer.
#pragma once

#include "platform/net/network_behaviour.h"

namespace tovake {

class GameModeDefinition;

struct GameRoundModeInfo {
  Ref<GameModeDefinition> gameModeDefinition;
};

// In the match scene, for heroes, bots and screens to subscribe to.
class RoundStateEventsInvoker : public Component {
 public:
  void OnRoundStarted(float startTime) { RoundStartedEvent.Raise(startTime); }
  void OnRoundEnded();

  Event<float> RoundStartedEvent;  // with the simulation time of the start, the same on every peer
  Event<> RoundEndedEvent;
};

// Fades the black screen out, unless that has begun already: starting over would flash it.
void OpenMatchView();

// On the host object. A peer that is still loading the match scene gets the calls, in order, once it is there.
class NetworkRpcInvoker : public NetworkBehaviour {
 public:
  static void Describe(Type<NetworkRpcInvoker>& type);

  void Rpc_CloseBlackScreen();
  void Rpc_ShowRoundInfo(int gameModeEnumIndex, int mapIndex);
  void Rpc_OnRoundStarted(float startTime);
  void Rpc_ShowGameEndedUI(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB);
};

}  // namespace tovake
