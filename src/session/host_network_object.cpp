/*
 * Connects the networked state of a session with the code that reacts to it. The peer with state
 * authority registers the state behaviours, and their transitions then go through this object.
 * Changes to the countdown and the player count are passed on to the matchmaking room, if there is
 * one.
 */
#include "session/host_network_object.h"

#include "match/round/round_controller.h"
#include "match/round/round_events.h"
#include "platform/net/describe_network.h"
#include "session/game_states.h"
#include "session/networking_manager.h"
#include "session/rooms/matchmaking_room.h"

namespace tovake {

REGISTER_TYPE(HostNetworkObject);

// The clamp must come before the cast, which would wrap: -1 would show as 255 and 300 as 44. With
// it they give 0 and 255, while 4.2 gives 5.
uint8_t CountdownByte(float seconds) { return static_cast<uint8_t>(CeilToInt(std::clamp(seconds, 0.0f, 255.0f))); }

void HostNetworkObject::Describe(Type<HostNetworkObject>& type) {
  type.Extends<NetworkBehaviour>()
      .FIELD(gameStateBehaviours)
      .FIELD(hostInGameController)
      .FIELD(rpcInvoker)
      .NETWORKED(Previous)
      .NETWORKED(Current)
      .NETWORKED(Delay)
      .NETWORKED(DelayedState)
      .NETWORKED(StartGameCountdown, OnStartGameCountdownUpdated)
      .NETWORKED(SessionPlayerCount, OnSessionPlayerCountUpdated);
}

void HostNetworkObject::Spawned() {
  // Done before NetworkingManager hears of the object, so that the states are in place by then.
  if (HasStateAuthority()) SetupStateBehaviour();
  NetworkingManager::instance()->OnHostNetworkObjectSpawned(*this);
}

void HostNetworkObject::SetupStateBehaviour() {
  for (GameStateBehaviour* behaviour : gameStateBehaviours) {
    behaviour->Init(NetworkingManager::instance()->GetNetworkSpawner(), *this);
    AddStateBehaviour(*behaviour);
  }
}

void HostNetworkObject::StartGame() {
  // Ignored without an error outside Standby, so a repeated call cannot restart a match under way.
  if (CanBeStarted()) Server_SetState(GameState::GamePreStart);
}

void HostNetworkObject::CancelGame() {
  LogInfo("Cancel game");
  NetworkingManager::instance()->LeaveSession();
}

void HostNetworkObject::OnStartGameCountdownUpdated() {
  if (MatchmakingRoomManager* room = MatchmakingRoomManager::instance())
    room->OnCountdownByteUpdated(StartGameCountdown);
}

void HostNetworkObject::OnSessionPlayerCountUpdated() {
  LogInfo("OnSessionPlayerCountUpdated {}", SessionPlayerCount);
  if (MatchmakingRoomManager* room = MatchmakingRoomManager::instance()) room->OnPlayerCountUpdated(SessionPlayerCount);
}

}  // namespace tovake
