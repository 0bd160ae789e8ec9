/*
 * Takes a dedicated server from idling to one session and then to its exit. OnStart lowers the
 * frame rate, starts the hosting agent and subscribes to its events. When the agent activates the
 * server, the session id from its settings decides between StartServerLauncher, which restores the
 * full tick rate, and ShutdownServer. A session that fails to start and a quitting countdown that
 * runs out end in ShutdownServer too, which leaves the moment of quitting to the agent.
 */
#include "session/headless/headless_manager.h"

#include "match/modes/game_mode.h"
#include "platform/data/describe.h"
#include "platform/online/hosting_agent.h"
#include "platform/text/strings.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {
namespace {

constexpr int kStandbyFrameRate = 4;  // waking up is most of what a waiting server costs
constexpr float kReadyDelay = 1;
constexpr float kQuitDelayWhenDeserted = 100;

}  // namespace

REGISTER_TYPE(HeadlessManager);

void HeadlessManager::Describe(Type<HeadlessManager>& type) {
  type.Extends<Component>().FIELD(playerData).FIELD(isEditorRun);
}

void HeadlessManager::OnCreate() {
  // A duplicate must not get as far as the subscription, or a failed session start would shut the
  // server down through it as well.
  if (!PersistOrDestroyDuplicate()) return;
  *IsHeadless = true;
  NetworkingManager::NetworkSessionStartFailedEvent->Subscribe(this, &HeadlessManager::ShutdownServer);
}

void HeadlessManager::OnStart() {
  LogInfo("Game Server Version: {}", App().version);
  // An editor run returns before the frame rate is lowered, so it keeps its normal speed.
  if (isEditorRun) return;
  HostingAgent& agent = App().Get<HostingAgent>();
  App().targetFrameRate = kStandbyFrameRate;
  agent.Start();
  agent.SessionConfigUpdatedEvent.Subscribe(this, &HeadlessManager::OnSessionConfigUpdated);
  agent.ServerActiveEvent.Subscribe(this, &HeadlessManager::OnServerActive);
  StartRoutine(ReadyForPlayersRoutine());
  GetConfig();
}

Routine HeadlessManager::ReadyForPlayersRoutine() {
  co_await WaitSeconds(kReadyDelay);
  App().Get<HostingAgent>().ReadyForPlayers();
}

const std::map<std::string, std::string>& HeadlessManager::GetConfig() {
  const auto& settings = App().Get<HostingAgent>().GetConfigSettings();
  LogInfo("Config Settings:");
  for (const auto& [key, value] : settings) LogInfo("{}------{}", key, value);
  return settings;
}

void HeadlessManager::OnSessionConfigUpdated(const SessionConfig& config) {
  LogInfo("OnSessionConfigUpdated {}", config.SessionId);
  // Each update replaces the whole list. A config without InitialPlayers therefore empties it,
  // PlayerCount becomes 0, and IsAnnounced is false for everyone until a later config names
  // players.
  initialPlayers = config.InitialPlayers.value_or(std::vector<std::string>());
  if (config.InitialPlayers) LogInfo("InitialPlayers - {}", Join(initialPlayers, ","));
  PlayerCount = static_cast<int>(initialPlayers.size());
}

bool HeadlessManager::IsAnnounced(const std::string& playerId) const {
  return std::ranges::count(initialPlayers, playerId) > 0;
}

void HeadlessManager::OnServerActive() {
  LogInfo("Server Started From Agent Activation");
  const auto& settings = GetConfig();
  std::string sessionId;
  if (const auto found = settings.find("sessionId"); found != settings.end()) {
    sessionId = found->second;
    LogInfo("Session Id found: {}", sessionId);
  } else {
    LogInfo("Session Id couldn't found within config settings.");
  }
  // A missing entry and an empty value end alike: without an id there is no session to start, so
  // the server quits.
  if (!sessionId.empty()) return StartServerLauncher(sessionId);
  LogInfo("Session id not found. Shutting down server.");
  ShutdownServer();
}

void HeadlessManager::StartServerLauncher(const std::string& sessionId) {
  LogInfo("StartServerLauncher");
  App().targetFrameRate = kTickRate;
  SetRandomGameMode();
  NetworkingManager::instance()->StartSession(sessionId);
}

// It only sizes the teams; the players' vote decides what is played.
void HeadlessManager::SetRandomGameMode() {
  playerData->selectedGameMode = kOnlineGameModes[App().random.Range(0, static_cast<int>(std::size(kOnlineGameModes)))];
}

void HeadlessManager::ShutdownServer() {
  LogInfo("Shutting down server...");
  App().Get<HostingAgent>().QuitWhenReported();
}

// Calling this during a countdown starts it again from the full time.
void HeadlessManager::StartQuittingCountdown() { quittingCountdown = kQuitDelayWhenDeserted; }

void HeadlessManager::OnUpdate() {
  if (quittingCountdown <= 0) return;
  quittingCountdown -= App().clock.deltaTime;
  // Comparing whole seconds logs about once a second instead of on every frame: after 99.9 was
  // logged, 99.2 stays silent and 98.9 is logged.
  if (static_cast<int>(quittingCountdown) != static_cast<int>(lastLogCountdown)) {
    LogInfo("Quitting countdown: {}", quittingCountdown);
    lastLogCountdown = quittingCountdown;
  }
  // Reached once per countdown, because the next update returns at the top when the value is 0 or
  // less.
  if (quittingCountdown <= 0) ShutdownServer();
}

}  // namespace tovake
