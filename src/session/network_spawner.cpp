/*
 * Runs one network session from start to shutdown and, on the host, seats its humans and bots.
 * Both start methods go through StartRunner, which adds a runner and an object pool to this object
 * and reports back through a callback; after that the runner's callbacks drive the rest. Humans
 * and bots share SpawnPlayerObject and Seat, so both get a spawned object, a record and a team.
 * OnShutdown clears the pool and resets the manager, which then makes a new spawner for the next
 * session.
 */
#include "session/network_spawner.h"

#include "backend/play/matchmaking_manager.h"
#include "combat/entities/heroes/player_input.h"
#include "framework/core/helpers/collections.h"
#include "framework/core/scenes/scene_flow.h"
#include "match/modes/game_mode.h"
#include "platform/data/describe.h"
#include "platform/scene/scenes.h"
#include "session/headless/headless_manager.h"
#include "session/host_network_object.h"
#include "session/network_input_data.h"
#include "session/networking_manager.h"
#include "session/players/bot_names.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "session/players/teams.h"
#include "session/session_extensions.h"

namespace tovake {
namespace {

using SessionExtensions::IsServerOrHost;

NetworkingManager& Manager() { return *NetworkingManager::instance(); }

// The mode's value is the index, so the names must keep the order of SessionMode's values, and a
// mode added there needs a name here.
std::string_view NameOf(SessionMode mode) {
  constexpr std::string_view kNames[] = {"Single", "Server", "Client", "AutoHostOrClient"};
  return kNames[static_cast<size_t>(mode)];
}

}  // namespace

REGISTER_TYPE(NetworkSpawner);

void NetworkSceneIndexes::Describe(Type<NetworkSceneIndexes>& type) {
  type.FIELD(roomSceneIndex).FIELD(gameSceneIndex);
}

void NetworkSpawner::Describe(Type<NetworkSpawner>& type) {
  type.Extends<Component>()
      .FIELD(hostNetworkPrefab)
      .FIELD(playerNetworkPrefab)
      .FIELD(requireAllPlayersReady)
      .FIELD(networkSceneIndexes)
      .FIELD(disableClientSession)
      .FIELD(useFixSessionName)
      .FIELD(sessionName)
      .FIELD(testAiCount)
      .FIELD(testAiCharacterIndexes)
      .FIELD(enableKeyboardMouseInput);
}

SessionMode NetworkSpawner::GetSessionConnectionMode(ConnectionMode mode) {
  switch (mode) {
    case ConnectionMode::AutoHostOrClient: return SessionMode::AutoHostOrClient;
    case ConnectionMode::Server: return SessionMode::Server;
    case ConnectionMode::Client: return SessionMode::Client;
  }
  return SessionMode::Single;
}

void NetworkSpawner::SetStatus(const std::string& msg, bool isTemporary) {
  LogInfo("Set status: {}", msg);
  if (SessionEventsHandler* events = SessionEventsHandler::instance()) events->SetSessionStatus(msg, isTemporary);
  if (*NetworkingManager::IsPrivateRoomMode) PrivateRoomStatusEvent->Raise(msg);
}

void NetworkSpawner::StartSession(const std::string& sessionId) {
  if (runner) return;
  LogInfo("StartSessionAsync");
  SetStatus("Finding game...", false);

  StartGameArgs args;
  args.mode = GetSessionConnectionMode(Manager().playerLocalData->selectedConnectionMode);
  args.playerCount = Manager().currentGameModeDefinition->MaxPlayerAmountInGame();
  LogInfo("Start Game Params: {} | {} | {}", NameOf(args.mode), args.playerCount, sessionId);
  // The fixed name only fills in for a missing id: with useFixSessionName on, an empty sessionId
  // gives sessionName, while "abc" stays "abc".
  args.sessionName = sessionId.empty() && useFixSessionName ? sessionName : sessionId;
  args.sceneManager = GetGameObject().AddComponent<NetworkSceneManager>();
  args.disableClientSession = disableClientSession;
  args.useDirectory = !*NetworkingManager::IsLauncherMode;
  if (networkSceneIndexes.roomSceneIndex >= 0) args.scene = networkSceneIndexes.roomSceneIndex;
  if (args.mode == SessionMode::Server) args.port = kDefaultSessionPort;

  StartRunner(std::move(args), [this](bool ok) {
    if (!ok) return Manager().OnStartNetworkSessionFailed();
    // Without a room scene to wait for, the host object is spawned at once; with one,
    // OnSceneLoadDone spawns it when that scene is current.
    if (runner->IsServer() && networkSceneIndexes.roomSceneIndex < 0) SpawnHostNetworkObj();
    Manager().OnStartNetworkSessionSuccessful();
  });
}

void NetworkSpawner::StartTutorialSession() {
  LogInfo("StartTutorialSession");
  if (runner) return;
  StartRunner({.mode = SessionMode::Single, .playerCount = 1}, [this](bool ok) {
    if (ok) SpawnHostNetworkObj();
  });
}

void NetworkSpawner::StartRunner(StartGameArgs args, std::function<void(bool ok)> done) {
  // Set before the start is answered, so that a second start in the meantime returns early and the
  // callback below has a runner to ask.
  runner = GetGameObject().AddComponent<NetworkRunner>();
  args.objectPool = networkObjectPool = GetGameObject().AddComponent<NetworkObjectPool>();
  runner->StartGame(std::move(args), [this, done = std::move(done)](bool ok, ShutdownReason reason) {
    ReportStart(ok, reason);
    done(ok);
  });
}

void NetworkSpawner::ReportStart(bool ok, ShutdownReason reason) {
  if (!ok) {
    SetStatus(fmt::format("Failed to start or join session: {}", ToString(reason)), true);
    LogInfo("Failed to create session! {}", ToString(reason));
  } else if (runner->IsServer()) {
    SetStatus("Session created.", true);
    LogInfo("Successful create session!");
  } else {
    SetStatus("Joined session.", true);
  }
}

void NetworkSpawner::LeaveSession() {
  SetStatus("Leave session", true);
  if (IsServerOrHost(runner)) {
    CloseSession();
  } else if (runner) {
    runner->Shutdown();
  }
}

void NetworkSpawner::CloseSession() {
  // Written before the shutdown, while there is still a session to carry the state. The caller
  // must have a runner; the host object may be absent.
  if (hostNetworkObject) hostNetworkObject->Server_SetState(GameState::Closing);
  SetStatus("Close session", true);
  runner->Shutdown();
}

void NetworkSpawner::SpawnHostNetworkObj() {
  LogInfo("Try SpawnHostNetworkObj");
  // Can be reached more than once, from the start callback and after scene loads: a peer that is
  // not the host, or already has the object, does nothing.
  if (!IsServerOrHost(runner) || hostNetworkObject) return;
  LogInfo("SpawnHostNetworkObj");
  hostNetworkObject = runner->Spawn(*hostNetworkPrefab)->GetComponent<HostNetworkObject>();
  hostNetworkObject->Server_SetState(GameState::Standby);
}

bool NetworkSpawner::CanStartGame() const {
  const GameModeDefinition* mode = Manager().currentGameModeDefinition;
  if (!runner || !mode) return false;
  const auto activePlayers = static_cast<int>(runner->ActivePlayers().size());
  if (activePlayers < mode->MinPlayerAmountToStart()) return false;

  if (const HeadlessManager* headless = HeadlessManager::instance()) {
    const NetworkTeamsManager& teams = *Manager().teamsManager;
    // The smaller of the two counts decides, so a connection without its team request is not
    // enough: 4 active players and 3 requests make 3, too few for a PlayerCount of 4.
    const int arrived = std::min(activePlayers, teams.switchToPreferedTeamRequestCount);
    if (arrived < headless->PlayerCount || !teams.fullyFillWithAi) return false;
  }
  return !requireAllPlayersReady || Manager().networkPlayersData->AreAllPlayersReady();
}

GameModeType NetworkSpawner::GetMostPreferGameMode() const {
  std::vector<GameModeType> favourites;
  ptrdiff_t mostVotes = 0;
  for (const GameModeType mode : kOnlineGameModes) {
    const auto votes = std::ranges::count_if(playerLookup, [&](const auto& entry) {
      const PlayerDataNetworked* record = entry.second->dataNetworked;
      return record && record->SelectedGameModeIndex == static_cast<int>(mode);
    });
    // A higher count empties the list before the mode joins it, an equal one only adds to it;
    // mostVotes rises last because both tests need its old value. Votes of 1, 2 and 2 leave the
    // second and third mode. With no votes, 0 >= 0 keeps every mode in the draw.
    if (votes > mostVotes) favourites.clear();
    if (votes >= mostVotes) favourites.push_back(mode);
    mostVotes = std::max(mostVotes, votes);
  }
  return IListExtension::RandomOne(favourites);
}

void NetworkSpawner::OnConnectRequest(NetworkRunner&, ConnectRequest& request) {
  LogInfo("OnConnectRequest");
  // Bots hold seats too, which the session's own limit knows nothing of.
  const auto seated = static_cast<int>(playerLookup.size() + botPlayerLookup.size());
  const HeadlessManager* headless = HeadlessManager::instance();
  // The order of the tests matters: insert comes last, so an id is used up only when a seat is
  // free and the id is announced. It yields false for an id already in the set, which refuses a
  // second request. With 6 seats, 4 listed players and 2 bots, 6 >= 6 refuses at once.
  request.refused =
      seated >= Manager().currentGameModeDefinition->MaxPlayerAmountInGame() ||
      (headless && !(headless->IsAnnounced(request.playerId) && admittedPlayerIds.insert(request.playerId).second));
}

std::shared_ptr<SessionPlayerInfo> NetworkSpawner::SpawnPlayerObject(PlayerRef player) {
  const NetworkObject& object = *runner->Spawn(*playerNetworkPrefab, {Vec3(0), Quat(), player});
  return std::make_shared<SessionPlayerInfo>(player, object.GetComponent<PlayerNetworkObject>(),
                                             object.GetComponent<PlayerDataNetworked>());
}

void NetworkSpawner::Seat(const std::shared_ptr<SessionPlayerInfo>& info) {
  Manager().teamsManager->AssignPlayerToTeamOnJoined(info);
  if (hostNetworkObject) hostNetworkObject->SessionPlayerCount += 1;
}

void NetworkSpawner::OnPlayerJoined(NetworkRunner&, PlayerRef player) {
  LogInfo("OnPlayerJoined - {}", player.ToString());
  if (!IsServerOrHost(runner)) return;
  const std::shared_ptr<SessionPlayerInfo> info = SpawnPlayerObject(player);
  playerLookup[player] = info;
  Seat(info);
  if (HeadlessManager* headless = HeadlessManager::instance()) {
    // Stops the countdown that OnPlayerLeft starts when nobody remains.
    headless->CancelQuittingCountdown();
    LogInfo("OnPlayerJoined {} | {}", playerLookup.size(), headless->PlayerCount);
  }
  SetStatus(fmt::format("Player Joined - PlayerId: {}", player.PlayerId()), false);
  ++remainingPlayerCount;
}

void NetworkSpawner::CreateAI() {
  const std::shared_ptr<SessionPlayerInfo> info = SpawnPlayerObject({});
  info->dataNetworked->PlayerName = BotNames::GetBotName();
  // Bots are all spawned with an empty PlayerRef, so they are listed under a running number
  // instead.
  botPlayerLookup[nextBotId++] = info;
  Seat(info);
  // Comes after Seat, since DrawBotHero compares TeamId and the bot is put in a team there.
  info->dataNetworked->SelectedCharacterIndex = static_cast<int16_t>(DrawBotHero(*info->dataNetworked));
}

// Drawn among the heroes that nobody on the bot's team plays yet, while there are any: a team of two alike reads as a
// mistake.
int NetworkSpawner::DrawBotHero(const PlayerDataNetworked& bot) const {
  // From heroes 0, 1 and 2, teammates playing 0 and 2 leave just 1. If all three are taken, the
  // draw goes back to the full list, so a hero repeats.
  std::vector<int> unplayed = testAiCharacterIndexes;
  for (const PlayerDataNetworked* other : Manager().networkPlayersData->GetAllPlayersAndBotsData()) {
    if (other != &bot && other->TeamId.Get() == bot.TeamId.Get())
      std::erase(unplayed, other->SelectedCharacterIndex.Get());
  }
  return IListExtension::RandomOne(unplayed.empty() ? testAiCharacterIndexes : unplayed);
}

void NetworkSpawner::FillEmptySeatsWithBots() {
  const int seats = Manager().currentGameModeDefinition->MaxPlayerAmountInGame();
  // Disconnected players may still be listed but do not hold a seat here: with 6 seats, 4 listed
  // players of whom 1 is gone, and 1 bot, 3 + 1 leaves 2 bots to make. Each CreateAI adds one
  // entry, which ends the loop.
  const auto isSeated = [](const auto& entry) { return !entry.second->disconnected; };
  while (std::ranges::count_if(playerLookup, isSeated) + std::ssize(botPlayerLookup) < seats) CreateAI();
}

void NetworkSpawner::OnPlayerLeft(NetworkRunner&, PlayerRef player) {
  LogInfo("OnPlayerLeft");
  --remainingPlayerCount;
  if (const auto entry = playerLookup.find(player); entry != playerLookup.end()) {
    // Set before the entry may be erased, so that whoever else shares this info can also see that
    // the player left.
    entry->second->disconnected = true;
    NetworkTeamsManager& teams = *Manager().teamsManager;
    if (teams.arrangePlayersOnSomeoneLeft) {
      playerLookup.erase(entry);
      teams.RemovePlayerFromTeam(player);
    } else {
      teams.OnPlayerLeft();
    }
  }
  HeadlessManager* headless = HeadlessManager::instance();
  if (headless && remainingPlayerCount <= 0) headless->StartQuittingCountdown();
}

void NetworkSpawner::OnInput(NetworkRunner&, NetworkInput& input) {
  if (InputReceiver* receiver = InputReceiver::instance()) input.Set(receiver->GetInputData());
}

void NetworkSpawner::OnSceneLoadDone(NetworkRunner&) {
  LogInfo("OnSceneLoadDone");
  if (runner->CurrentScene() == networkSceneIndexes.roomSceneIndex) SpawnHostNetworkObj();
  if (!runner->IsPlayer()) ServerCurrentSceneIndex = runner->CurrentScene();
  if (SessionEventsHandler* events = SessionEventsHandler::instance()) events->OnSceneLoadingDone();
}

void NetworkSpawner::OnDisconnectedFromServer(NetworkRunner&) {
  LogInfo("OnDisconnectedFromServer");
  // A server goes some time after its game has finished, while a player may still be reading the results: the end
  // screen leads home by itself.
  const HostNetworkObject* host = Manager().hostNetworkObject.Get();
  const bool isGameFinished = host && host->Current == GameState::GameFinished;
  if (!*HeadlessManager::IsHeadless && !isGameFinished) GameSceneManager::GoToScene(NetworkingManager::HomeScene());
}

void NetworkSpawner::OnShutdown(NetworkRunner&, ShutdownReason) {
  LogInfo("OnShutdown");
  networkObjectPool->ClearPools();
  // This drops the manager's reference to this spawner, so the next session gets a new one. The
  // spawner's own runner is still read below.
  Manager().ResetForNextGame();
  const int home = NetworkingManager::HomeScene();
  // Loading the scene anew after a start that went nowhere would wipe the line that says why.
  const bool isStillHome = runner->CurrentScene() < 0 && App().Get<Scenes>().ActiveIndex() == home;
  // In launcher mode home is scene 0: a start that failed there has a current scene below 0 while
  // 0 is active, so nothing loads, whereas a session that reached scene 2 goes home. With the
  // backend enabled, this method loads no scene.
  if (!NetworkingManager::IsBackendEnable() && !isStillHome) GameSceneManager::GoToScene(home);
  if (auto* matchmaking = BackendModule::BackendMatchmakingManager::instance()) {
    matchmaking->OnSessionNetworkSpawnerShutdown();
  }
}

}  // namespace tovake
