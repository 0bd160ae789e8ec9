/*
 * Plays a six-client match in which client 5 sends random input and random remote calls, then
 * checks that the round still runs and that the others keep their teams, names and records. The
 * Vandal component sits on that client's own runner, which asks it for input through the callback,
 * while its update sends the calls. The checks read the server's state and that of the honest
 * clients, not the vandal's.
 */
#include "combat/entities/game_core.h"
#include "combat/entities/heroes/player_controller.h"
#include "platform/net/sync/session.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"
#include "support/game/test_match.h"

namespace tovake {
namespace {

// Makes every remote call on every object that it can see, with wild arguments, and sends wild input.
class Vandal : public Component, public NetworkRunnerCallbacks {
 private:
  void OnInput(NetworkRunner&, NetworkInput& input) override {
    for (int32_t& word : input.words) word = WildWord();
  }

  void OnUpdate() override {
    const std::vector<NetworkObject*> objects = FindObjectsOfType<NetworkObject>();
    if (objects.empty()) return;
    NetworkObject& object = *objects[random.Range(0, static_cast<int>(objects.size()))];
    if (!object.IsSpawned()) return;
    // Range leaves out its upper bound, as the index above relies on, so a call carries zero to
    // two words and a number from 0 to 9, and the object is not asked whether it has such a call.
    std::vector<int32_t> arguments(random.Range(0, 3));
    for (int32_t& word : arguments) word = WildWord();
    object.GetReplica().GetSession().SendCall({object.Id(), random.Range(0, 10), PackWords(arguments)});
  }

  // About 40% of the words are the bits of an awkward float, 30% are small integers from -2 to 11
  // that may pass for an index, and the rest are random bits.
  int32_t WildWord() {
    constexpr float kFloats[] = {NAN, INFINITY, -1e38f, 1e9f, -1e9f, 1e-40f, 1, -1};
    if (random.Value() < 0.4f) return std::bit_cast<int32_t>(kFloats[random.Range(0, 8)]);
    return random.Value() < 0.5f ? random.Range(-2, 12) : static_cast<int32_t>(random.Next());
  }

  Random random{1};
};

TEST(HostileClient, CannotDisturbTheOthersAtAnyStage) {
  TestMatch match({.mode = GameModeType::GemGrab_3v3, .clients = 6, .autoplay = true});
  match.Matchmake();
  RigPeer& vandal = match.Client(5);
  // Clients 0, 2 and 4 are expected on team 1, so this asks for a team that is full without it.
  vandal.Manager().playerLocalData->preferedTeamId = 1;
  match.RunFor(0.3);
  vandal.In([&] { vandal.Runner()->AddCallbacks(vandal.Runner()->GetGameObject().AddComponent<Vandal>()); });

  // It can keep the others waiting for its scene, but only until the round's time-out.
  ASSERT_TRUE(match.RunUntil([&] { return match.IsRoundRunning(); }, 220));
  const PlayerController& hero = *match.Server().Seat(vandal.LocalSeat()->playerIndex);
  for (int frame = 0; frame < 30 * kTickRate; ++frame) {
    match.RunFrame();
    // A position of NaN fails here too, since a comparison with NaN is false.
    ASSERT_LT(Length(hero.GetTransform().Position()), 30);
  }

  EXPECT_EQ(match.Server().Runner()->ActivePlayers().size(), 6u);
  EXPECT_EQ(match.Server().Manager().finalGameMode, GameModeType::GemGrab_3v3);
  for (int seat = 1; seat <= 6; ++seat) {
    ASSERT_TRUE(match.Client(0).Seat(seat));
    EXPECT_EQ(match.Client(0).Seat(seat)->teamId, seat <= 3 ? 1 : 2);
  }
  for (int number = 0; number < 5; ++number) {
    const RigPeer& honest = match.Client(number);
    const PlayerDataNetworked& record = *honest.Manager().networkPlayersData->localPlayerData;
    EXPECT_EQ(record.PlayerName->ToString(), honest.name);
    EXPECT_EQ(record.TeamId, number % 2 + 1);
    EXPECT_EQ(record.ActiveSceneIndex, 2);
    EXPECT_FALSE(record.IsReady);
  }
}

}  // namespace
}  // namespace tovake
