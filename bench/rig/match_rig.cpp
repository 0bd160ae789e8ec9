#include "rig/match_rig.h"

#include <fmt/ranges.h>

#include <ctime>
#include <stdexcept>

#include "backend/holders/data_holders.h"
#include "combat/entities/ai/ai_controller.h"
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/character_definition.h"
#include "combat/entities/heroes/player_controller.h"
#include "match/round/round_controller.h"
#include "match/round/round_scores.h"
#include "platform/data/asset_folder.h"
#include "platform/online/hosting_agent.h"
#include "platform/online/http_transport.h"
#include "platform/online/service_client.h"
#include "platform/online/wire/accounts.h"
#include "platform/scene/scenes.h"
#include "session/headless/headless_manager.h"
#include "session/host_network_object.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

constexpr size_t kSeats = 6;

// Takes the rewards that a client writes after a match, and tells a room's host that its guests have every hero.
class AgreeableService final : public HttpTransport {
 public:
  void Send(Id id, const HttpRequest& request) override {
    std::string answer = R"({"playerId": "player", "sessionTicket": "ticket"})";
    if (request.url.ends_with("/HostGetPlayerData")) {
      std::vector<std::string> heroes;
      for (const GameCharacterId hero : EnumValues<GameCharacterId>()) heroes.push_back(EnumName(hero));
      answer =
          fmt::format(R"({{"playerId": "player", "data": {{"UnlockedCharacterIds": "{}"}}}})", fmt::join(heroes, ","));
    }
    finished.emplace_back(id, HttpResponse::Answered(200, answer));
  }
  void Cancel(Id) override {}
  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override { return std::exchange(finished, {}); }
  void Flush() override {}

 private:
  std::vector<std::pair<Id, HttpResponse>> finished;
};

double ThreadCpuSeconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

HostGameRoundController* RoundOf(const RigPeer& peer) {
  const HostNetworkObject* host = peer.Manager().hostNetworkObject;
  return host ? host->hostInGameController->gameRoundController.Get() : nullptr;
}

}  // namespace

NetworkingManager& RigPeer::Manager() const { return *In(NetworkingManager::instance); }

NetworkRunner* RigPeer::Runner() const { return Manager().Runner(); }

GameplayManager* RigPeer::Gameplay() const {
  const GameCore* core = In(GameCore::instance);
  return core ? core->gameplayManager.Get() : nullptr;
}

PlayerController* RigPeer::Seat(int playerIndex) const {
  if (!Gameplay()) return nullptr;
  for (PlayerController* player : Gameplay()->GetAllPlayerData()) {
    if (player->playerIndex == playerIndex) return player;
  }
  return nullptr;
}

PlayerController* RigPeer::LocalSeat() const { return Gameplay() ? Gameplay()->localPlayer.Get() : nullptr; }

int RigPeer::Score(int teamId) const {
  const HostGameRoundController* round = RoundOf(*this);
  return round ? round->scoreController->GetNetworkRoundScore(teamId)->RoundScore.Get() : 0;
}

std::shared_ptr<Application> MatchRig::MakeQuietApp(ApplicationSettings settings, const std::string& name) {
  auto app = std::make_shared<Application>(std::move(settings));
  app->log.sink = [name](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) Log::WriteToStandardError(level, fmt::format("[{}] {}", name, line));
  };
  return app;
}

MatchRig::MatchRig(MatchSetup chosen, AppMaker makeApp)
    : setup(std::move(chosen)),
      network(std::make_shared<SimulatedNetwork>(setup.seed)),
      makeApp(std::move(makeApp)),
      assets(AssetFolder::Installed()) {
  network->conditions = setup.link;
  assets->Add(fmt::format("scenes/{}.yaml", kHomeScene),
              "children: {Networking: {extends: templates/session/networking_manager}}");
}

RigPeer& MatchRig::AddPeer(std::string name, std::vector<std::string> scenes, bool showsNothing) {
  const uint64_t seed = setup.seed * 100 + peers.size();
  const ApplicationSettings settings{
      .scenes = std::move(scenes), .assets = assets, .seed = seed, .showsNothing = showsNothing};
  RigPeer& peer = peers.emplace_back(name, makeApp(settings, name));
  const Application::Scope scope(*peer.app);
  App().Provide<Network>(setup.overUdp ? std::make_shared<UdpNetwork>() : std::shared_ptr<Network>(network));
  App().Provide<SessionDirectory>(directory.For(name));
  App().Get<NetworkEndpoint>().port.reset();
  if (!App().Get<Scenes>().LoadNow(0)) throw std::runtime_error(name + " cannot load its first scene");
  return peer;
}

RigPeer& MatchRig::AddClient() {
  RigPeer& client =
      AddPeer(fmt::format("client{}", clients.size()), {kHomeScene, kHomeScene, "match", "tutorial", "private_room"});
  client.Manager().playerLocalData->profileDataSO->holder.currentData.playerName = client.name;
  if (setup.signIn) {
    client.app->Provide<HttpTransport>(std::make_shared<AgreeableService>());
    client.In([&] { App().Get<ServiceClient>().Call(Owner::WholeRun(), wire::SignInWithCustomId{client.name}); });
  }
  return *clients.emplace_back(&client);
}

void MatchRig::Matchmake() {
  while (std::ssize(clients) < setup.clients) AddClient();
  SessionConfig config{fmt::format("match{}", ++matches), std::vector<std::string>()};
  for (int i = 0; i < setup.clients; ++i) config.InitialPlayers->push_back(clients[i]->name);

  hasDealtHeroes = false;
  // As the real one, the dedicated server shows nothing.
  server = &AddPeer(fmt::format("server{}", matches), {"server", "empty", "match"}, true);
  server->In([&] {
    App().Get<NetworkEndpoint>().port = 0;
    HeadlessManager& headless = *HeadlessManager::instance();
    headless.isEditorRun = true;
    headless.OnSessionConfigUpdated(config);
    headless.StartServerLauncher(config.SessionId);
  });
  RunFrame();

  for (int i = 0; i < setup.clients; ++i) {
    NetworkingManager& manager = clients[i]->Manager();
    manager.playerLocalData->selectedGameMode = setup.mode;
    manager.playerLocalData->preferedTeamId = i % 2 + 1;
    clients[i]->hasAutoplay = false;
    clients[i]->In([&] { manager.StartSession(config.SessionId); });
  }
}

void MatchRig::DiscardServer() {
  peers.remove_if([discarded = std::exchange(server, nullptr)](const RigPeer& peer) { return &peer == discarded; });
}

void MatchRig::RunFrame(double seconds) {
  network->Advance(seconds);
  directory.Answer();
  for (RigPeer& peer : peers) {
    if (peer.isFrozen || peer.app->IsQuitRequested()) continue;
    const double start = ThreadCpuSeconds();
    peer.app->RunFrame(seconds);
    peer.cpuSeconds += ThreadCpuSeconds() - start;
  }
  if (server && !hasDealtHeroes) DealHeroes();
  SteerBots();
}

// Once the countdown runs, everybody has their final seat.
void MatchRig::DealHeroes() {
  const HostNetworkObject* host = server->Manager().hostNetworkObject;
  if (!host || host->StartGameCountdown == 0) return;
  hasDealtHeroes = true;
  Random random(setup.seed);
  std::vector<int> heroes = setup.heroes;
  while (heroes.size() < kSeats) heroes.push_back(random.Range(0, CharacterLibrary::CharacterCount));
  for (PlayerDataNetworked* record : server->Manager().networkPlayersData->GetAllPlayersAndBotsData()) {
    record->SelectedCharacterIndex = static_cast<int16_t>(heroes[(record->PlayerIndex - 1) % kSeats]);
  }
}

void MatchRig::SteerBots() {
  for (RigPeer& peer : peers) {
    if (setup.autoplay && !peer.hasAutoplay && peer.LocalSeat()) {
      peer.hasAutoplay = true;
      peer.In([&] { peer.LocalSeat()->aiController->SetLocalAiActivation(true); });
    }
    if (setup.botsPlay || !peer.Gameplay()) continue;
    for (const PlayerController* player : peer.Gameplay()->GetAllPlayerData()) {
      if (player->isBot) peer.In([&] { player->aiController->SetEnabled(false); });
    }
  }
}

void MatchRig::RunFor(double seconds) {
  for (long frames = std::lround(seconds / kFrameSeconds); frames > 0; --frames) RunFrame();
}

bool MatchRig::RunUntil(const std::function<bool()>& condition, double seconds) {
  for (long frames = std::lround(seconds / kFrameSeconds); !condition(); --frames) {
    if (frames == 0) return false;
    RunFrame();
  }
  return true;
}

bool MatchRig::IsRoundRunning() const {
  const HostGameRoundController* round = RoundOf(*server);
  return round && round->StartRoundTime > 0;
}

bool MatchRig::IsGameFinished() const {
  const HostNetworkObject* host = server->Manager().hostNetworkObject;
  return host && host->Current == GameState::GameFinished;
}

}  // namespace tovake
