/*
 * Makes TestApps the peers of a MatchRig, which the cast in AppOf relies on, and starts its
 * rounds.
 */
#include "support/game/test_match.h"

#include "combat/entities/heroes/player_controller.h"

namespace tovake {

TestMatch::TestMatch(MatchSetup setup)
    : MatchRig(std::move(setup), [](ApplicationSettings settings, const std::string& name) {
        return std::make_shared<TestApp>(std::move(settings), name);
      }) {}

void TestMatch::StartRound() {
  Matchmake();
  const auto hasControl = [](const RigPeer* client) {
    return client->LocalSeat() && client->LocalSeat()->CanControl();
  };
  // Only the first `setup.clients` entries are asked, so others cannot hold up the start.
  if (!RunUntil([&] { return std::ranges::all_of(std::span(clients).first(setup.clients), hasControl); })) {
    throw std::runtime_error("The round did not start");
  }
}

}  // namespace tovake
