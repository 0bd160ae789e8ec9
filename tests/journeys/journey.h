#pragma once

#include "support/world/test_world.h"

namespace tovake {

class PlayerController;

// The hero that `player` plays in its match, or null outside one.
PlayerController* OwnHero(const TestPlayer& player);

// Players going through the whole game by its controls. Under scripts/screens, they take pictures on the way.
class Journey : public testing::Test {
 protected:
  Journey();

  // Lets the screen come to rest, and saves it as `name`.png if pictures are wanted.
  void Snap(TestPlayer& player, const std::string& name, double settleSeconds = 0.6);

  // From the matchmaking or the room back to the menu, with the heroes on autoplay. With a name, pictures are taken.
  void PlayMatch(const std::vector<TestPlayer*>& players, const std::string& pictureName = "");

  // What the service has stored for a player.
  int Trophies(const TestPlayer& player);
  int Coins(const TestPlayer& player);
  wire::TextTable Data(const TestPlayer& player);
  void SetTrophies(const TestPlayer& player, int trophies);

  TestWorld world;
};

}  // namespace tovake
