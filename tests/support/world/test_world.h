// Whole games, the service and its match servers in one process, on one virtual clock and a simulated network.
#pragma once

#include <list>

#include "platform/net/link/simulated_network.h"
#include "support/engine/test_app.h"
#include "support/engine/ui_driver.h"
#include "support/service/local_service.h"
#include "support/temporary_folder.h"

namespace tovake {

class TestWorld;

// Someone with the game on a device of their own.
class TestPlayer {
 public:
  TestPlayer(TestWorld& world, std::string name);

  // Starts the game at its first scene. A game that is running quits first.
  void Launch();
  // The same for a player who has seen the tutorial and the first notice. Returns once the menu can be used.
  void LaunchToMenu();
  [[nodiscard]] bool WaitForScene(const std::string& scene, double seconds = 30);

  // Runs `function` with this player's Application as the running one.
  auto In(auto function) const {
    const Application::Scope scope(*app);
    return function();
  }

  const std::string name;
  const TemporaryFolder profile;
  Caller account;  // the device's own, for direct calls to the service
  std::unique_ptr<TestApp> app;
  std::optional<UiDriver> ui;

 private:
  TestWorld& world;
};

class TestWorld {
 public:
  TestWorld();

  // Their account exists, but is as empty as a new one until the game is launched.
  TestPlayer& AddPlayer(const std::string& name);
  // A player with that display name, and with `data` stored before the game started, who is in the menu.
  TestPlayer& AddRegular(const std::string& name, wire::DataChanges data = {});

  void RunFrame();
  void RunFor(double seconds);
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 30);

  LocalService service;
  bool keepsServerStandingBy = true;
  std::function<void(Application&)> onLaunch;  // for each game, before its first scene

 private:
  friend class TestPlayer;

  std::unique_ptr<TestApp> MakeApp(const std::string& name, std::vector<std::string> scenes);
  void TendServers();

  std::shared_ptr<SimulatedNetwork> network = std::make_shared<SimulatedNetwork>();
  uint64_t launches = 0;
  std::list<std::unique_ptr<TestApp>> servers;
  std::list<TestPlayer> players;
};

}  // namespace tovake
