// Each player plays only the heroes that the service says the player has, whatever the player's game sends.
#include "combat/entities/heroes/player_controller.h"
#include "journeys/journey.h"
#include "match/battle_log.h"
#include "match/modes/game_mode.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"
#include "session/players/network_players_data.h"

namespace tovake {
namespace {

constexpr int kOnePunch = 1;
constexpr int kMercy = 2;
constexpr int kDragonGirl = 6;
constexpr int kGiant = 7;
constexpr int kLycan = 8;

PlayerData& Choices(const TestPlayer& player) { return *player.In(NetworkingManager::instance)->playerLocalData; }

PlayerDataNetworked& OwnRecord(const TestPlayer& player) {
  return *player.In(NetworkingManager::instance)->networkPlayersData->localPlayerData;
}

// As `viewer` has it.
const PlayerDataNetworked* RecordOf(const TestPlayer& viewer, const TestPlayer& player) {
  for (const PlayerDataNetworked* record :
       viewer.In(NetworkingManager::instance)->networkPlayersData->GetAllPlayersData()) {
    if (record->PlayerName->ToString() == player.name) return record;
  }
  return nullptr;
}

std::map<std::string, int> HeroesInLastBattle(const std::string& storedLog) {
  std::map<std::string, int> heroes;
  const BattleLogList log = BattleLogList::FromStoredText(storedLog).value();
  for (const auto& line : log.logEntries.back().playerDatas) heroes[line.playerName.value_or("")] = line.characterIndex;
  return heroes;
}

// Mal's game asks for a hero that he has not unlocked, and then, in the round, for another hero, a mode and a scene
// that do not exist. Ann asks for the hero that she has won.
TEST_F(Journey, AMatchServerGivesEachPlayerOnlyAHeroThatPlayerHas) {
  TestPlayer& ann = world.AddRegular("Ann", {{"UnlockedCharacterIds", "Lycan"}});
  TestPlayer& mal = world.AddRegular("Mal");
  Choices(ann).selectedCharacterIndex = kLycan;
  Choices(mal).selectedCharacterIndex = kOnePunch;
  ann.ui->Press("Play");
  mal.ui->Press("Play");
  ASSERT_TRUE(world.RunUntil([&] { return OwnHero(ann) && OwnHero(mal); }, 60));
  EXPECT_EQ(OwnHero(ann)->characterIndex, kLycan);
  EXPECT_EQ(OwnHero(mal)->characterIndex, 0) << "his record keeps the hero it had";

  mal.In([&] {
    PlayerDataNetworked& record = OwnRecord(mal);
    record.Rpc_UpdateSelectedCharacterIndex(kMercy);
    for (const int16_t wild : {-32768, -1, 5, 100}) {
      record.Rpc_UpdateSelectedGameModeIndex(wild);
      record.Rpc_OnSceneLoaded(wild);
    }
  });
  world.RunFor(2);
  for (const TestPlayer* viewer : {&ann, &mal}) {
    const PlayerDataNetworked* seen = RecordOf(*viewer, mal);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->SelectedCharacterIndex, 0) << "a hero in play stays";
    EXPECT_EQ(seen->ActiveSceneIndex, 2);
    EXPECT_TRUE(IsEnumMember<GameModeType>(seen->SelectedGameModeIndex.Get()));
  }

  ASSERT_NO_FATAL_FAILURE(PlayMatch({&ann, &mal}));
  world.RunFor(30);
  const auto heroes = HeroesInLastBattle(Data(ann)["BattleLogs"]);
  EXPECT_EQ(heroes.at("Ann"), kLycan);
  EXPECT_EQ(heroes.at("Mal"), 0);
}

// A room's host asks the service too. Bob and Cat have won Giant, Mal has not, and all three page on to him; but the
// service cannot say what Cat has when she comes in, so she may play only a free hero.
TEST_F(Journey, ARoomsHostGivesEachGuestOnlyAHeroThatGuestHas) {
  TestPlayer& ann = world.AddRegular("Ann");
  TestPlayer& bob = world.AddRegular("Bob", {{"UnlockedCharacterIds", "Giant"}});
  TestPlayer& cat = world.AddRegular("Cat", {{"UnlockedCharacterIds", "Giant"}});
  TestPlayer& mal = world.AddRegular("Mal");
  ann.ui->Press("RoomButton");
  ann.ui->Press("Host/Create");
  ASSERT_TRUE(ann.WaitForScene("private_room"));
  ASSERT_TRUE(ann.ui->Sees("Code: "));
  const std::string code = ann.ui->TextOf("Invitation/Code").substr(6);
  for (TestPlayer* guest : {&bob, &cat, &mal}) {
    if (guest == &cat) world.service.failingOperations.insert("HostGetPlayerData");
    guest->ui->Press("RoomButton");
    guest->ui->Type("Guest/Code", code);
    guest->ui->Press("Guest/Join");
    ASSERT_TRUE(guest->WaitForScene("private_room"));
    world.RunFor(1);
    world.service.failingOperations.clear();
    ASSERT_EQ(OwnRecord(*guest).SelectedCharacterIndex, kDragonGirl);
    guest->ui->Press("Next");
  }
  world.RunFor(2);
  EXPECT_EQ(RecordOf(ann, bob)->SelectedCharacterIndex, kGiant);
  EXPECT_EQ(RecordOf(ann, cat)->SelectedCharacterIndex, kDragonGirl);
  EXPECT_EQ(RecordOf(ann, mal)->SelectedCharacterIndex, kDragonGirl);

  for (TestPlayer* player : {&bob, &cat, &mal, &ann}) player->ui->Press("Ready");
  ann.ui->Press("Canvas/Start");
  ASSERT_TRUE(world.RunUntil([&] { return OwnHero(bob) && OwnHero(cat) && OwnHero(mal); }, 60));
  EXPECT_EQ(OwnHero(bob)->characterIndex, kGiant);
  EXPECT_EQ(OwnHero(cat)->characterIndex, kDragonGirl);
  EXPECT_EQ(OwnHero(mal)->characterIndex, kDragonGirl);
}

}  // namespace
}  // namespace tovake
