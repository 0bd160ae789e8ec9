/*
 * Runs the service, the network, match servers and players together on virtual time. RunFrame
 * moves the service and network first, then servers, then every player with an app. A TestPlayer
 * keeps its profile and account across launches while its app is replaced, and its UiDriver steps
 * the whole world, so the others keep running during a press.
 */
#include "support/world/test_world.h"

#include "match/tutorial.h"
#include "menus/startup/game_scenes.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "platform/net/network_runner.h"
#include "platform/online/hosting_agent.h"
#include "platform/scene/scenes.h"

namespace tovake {

TestPlayer::TestPlayer(TestWorld& world, std::string name) : name(std::move(name)), world(world) {
  // A short-lived Application opens the profile to learn its device id, so the account exists
  // before the first launch, which opens the same profile.
  Application firstRun;
  const Application::Scope scope(firstRun);
  firstRun.Get<Device>().OpenProfile(profile.path);
  account = world.service.SignIn(firstRun.Get<Device>().UniqueId());
}

void TestPlayer::Launch() {
  // The driver refers to the app, so it goes first; the old app is gone before a new one opens the
  // profile.
  ui.reset();
  app.reset();
  app = world.MakeApp(name, GameScenes());
  In([&] {
    app->Get<Device>().OpenProfile(profile.path);
    // The hook runs with the profile open but before the start-up scene loads.
    if (world.onLaunch) world.onLaunch(*app);
    ui.emplace(*app, [this] { world.RunFrame(); });
    if (!app->Get<Scenes>().LoadNow(0)) throw std::runtime_error("The start-up scene does not load");
  });
}

void TestPlayer::LaunchToMenu() {
  Launch();
  In([&] {
    // Launch itself runs no frame, so these are set before the start-up scene gets its first one.
    app->Get<Preferences>().SetInt(TutorialManager::kFinishedKey, 1);
    app->Get<Preferences>().SetInt("ShowedFirstPlayNotice", 1);
  });
  if (!WaitForScene("menu")) throw std::runtime_error(name + " does not reach the menu");
  world.RunFor(1.5);
}

bool TestPlayer::WaitForScene(const std::string& scene, double seconds) {
  return world.RunUntil([&] { return app->Get<Scenes>().ActiveName() == scene; }, seconds);
}

TestWorld::TestWorld() { network->conditions.roundTrip = 0.04; }

TestPlayer& TestWorld::AddPlayer(const std::string& name) { return players.emplace_back(*this, name); }

TestPlayer& TestWorld::AddRegular(const std::string& name, wire::DataChanges data) {
  TestPlayer& player = AddPlayer(name);
  service.Call(player.account, wire::SetDisplayName{name});
  service.Call(player.account, wire::SetAvatarUrl{std::to_string(players.size())});
  // Leaves a count given by the caller as it is.
  data.try_emplace("GamePlayedCount", "0");
  service.Call(player.account, wire::UpdatePlayerData{std::move(data), true});
  player.LaunchToMenu();
  return player;
}

std::unique_ptr<TestApp> TestWorld::MakeApp(const std::string& name, std::vector<std::string> scenes) {
  // Each launch gets its own seed, the same on every run if the launches come in the same order.
  // The service's milliseconds become seconds.
  auto app = std::make_unique<TestApp>(
      ApplicationSettings{.scenes = std::move(scenes), .seed = ++launches, .unixTime = service.now / 1000.0}, name);
  app->Provide<HttpTransport>(service.MakeTransport());
  app->Provide<Network>(network);
  app->Get<NetworkEndpoint>().port = 0;
  return app;
}

void TestWorld::TendServers() {
  servers.remove_if([](const auto& server) { return server->IsQuitRequested(); });
  if (!keepsServerStandingBy) return;
  // The newest server still stands by while it has no session; once it has one, another is
  // started.
  if (!servers.empty() && !servers.back()->Get<HostingAgent>().GetConfigSettings().contains("sessionId")) return;
  TestApp& server = *servers.emplace_back(MakeApp("server", {"server", "empty", "match"}));
  const Application::Scope scope(server);
  server.Get<HostingAgent>().serverKey = LocalService::kServerKey;
  if (!server.Get<Scenes>().LoadNow(0)) throw std::runtime_error("The server's scene does not load");
}

void TestWorld::RunFrame() {
  service.Advance(kTestFrameSeconds);
  network->Advance(kTestFrameSeconds);
  TendServers();
  for (const auto& server : servers) server->RunFrame(kTestFrameSeconds);
  for (const TestPlayer& player : players) {
    if (player.app) player.app->RunFrame(kTestFrameSeconds);
  }
}

void TestWorld::RunFor(double seconds) {
  static_cast<void>(RunUntil([] { return false; }, seconds));
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, double seconds) {
  // The condition is checked before the time, so it is asked even for zero seconds and once more
  // after the last frame.
  for (double left = seconds; !condition(); left -= kTestFrameSeconds) {
    if (left <= 0) return false;
    RunFrame();
  }
  return true;
}

}  // namespace tovake
