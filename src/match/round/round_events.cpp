/*
 * Takes the host's round calls on each peer and turns them into screen updates and local events.
 * Each remote call asks RunsHere first and does its work only where that agrees, then goes through
 * the GameCore to the UI manager or to the scene's RoundStateEventsInvoker. The round info call
 * also builds the map, and it opens the view last, once the screen and the map have been set up.
 */
#include "match/round/round_events.h"

#include "combat/entities/game_core.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/modes/game_mode.h"
#include "match/modes/mode_controllers.h"
#include "match/screens/game_ui_manager.h"
#include "platform/net/describe_network.h"
#include "platform/ui/canvas.h"

namespace tovake {

REGISTER_TYPE(RoundStateEventsInvoker);

void RoundStateEventsInvoker::OnRoundEnded() {
  LogInfo("RoundStateEventsInvoker - OnRoundEnded");
  RoundEndedEvent.Raise();
}

void OpenMatchView() {
  SimpleBlackScreenController* screen = SimpleBlackScreenController::instance();
  // An alpha of exactly 1 means fully black with no fade begun. Once a fade has lowered it to 0.9,
  // say, a further call does nothing.
  if (screen && screen->mainCanvasGroup->alpha == 1) screen->Close();
}

void NetworkRpcInvoker::Describe(Type<NetworkRpcInvoker>& type) {
  type.Extends<NetworkBehaviour>().RPC(Rpc_CloseBlackScreen, HostToClients).RPC(Rpc_ShowRoundInfo, HostToAll);
  type.RPC(Rpc_OnRoundStarted, HostToAll).RPC(Rpc_ShowGameEndedUI, HostToAll);
}
REGISTER_TYPE(NetworkRpcInvoker);

void NetworkRpcInvoker::Rpc_CloseBlackScreen() {
  if (RunsHere<&NetworkRpcInvoker::Rpc_CloseBlackScreen>()) OpenMatchView();
}

void NetworkRpcInvoker::Rpc_ShowRoundInfo(int gameModeEnumIndex, int mapIndex) {
  if (!RunsHere<&NetworkRpcInvoker::Rpc_ShowRoundInfo>(gameModeEnumIndex, mapIndex)) return;
  GameModeDefinition* mode = GameModeLibrary::instance()->GetDefinition(static_cast<GameModeType>(gameModeEnumIndex));
  // An unknown mode returns before the view is opened. A mode without a map at this index skips
  // only the map.
  if (!mode) return;
  GameCore::Current().gameUIManager->Network_ShowRoundInfo({mode});
  if (const GameObject* map = mode->GetMap(mapIndex)) {
    Ref(Instantiate(*map).GetComponent<GameModeController>())->Initialize();
  }
  OpenMatchView();
}

void NetworkRpcInvoker::Rpc_OnRoundStarted(float startTime) {
  if (!RunsHere<&NetworkRpcInvoker::Rpc_OnRoundStarted>(startTime)) return;
  // A peer that was still loading has missed the countdown, which closes the round-start screen.
  GameCore::Current().gameUIManager->UpdateStartRoundCountdown(0);
  GameCore::Current().roundStateEventsInvoker->OnRoundStarted(startTime);
}

void NetworkRpcInvoker::Rpc_ShowGameEndedUI(int winnerTeamId, int mvpPlayerIndexA, int mvpPlayerIndexB) {
  if (!RunsHere<&NetworkRpcInvoker::Rpc_ShowGameEndedUI>(winnerTeamId, mvpPlayerIndexA, mvpPlayerIndexB)) return;
  LogInfo("Rpc_ShowGameEndedUI");
  GameCore::Current().gameUIManager->Network_ShowRoundEnded(winnerTeamId, mvpPlayerIndexA, mvpPlayerIndexB);
  // Raised after the result screen has been called, so subscribers run behind it.
  GameCore::Current().roundStateEventsInvoker->OnRoundEnded();
}

}  // namespace tovake
