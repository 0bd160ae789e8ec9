#include <fmt/core.h>

#include "platform/files/files.h"
#include "platform/online/wire/match_rules.h"
#include "service_test.h"
#include "support/service/small_disk.h"

namespace tovake {
namespace {

using wire::MatchResult;

constexpr int kWinner = 1, kDraw = -1;

// A service with its default settings, where a player's trophies, coins, counters and heroes come only from matches
// that a match server reports, and from the trophy road.
class ResultsTest : public ServiceTest {
 protected:
  ResultsTest() { trust = LocalService::Trust::Nobody; }

  // A developer's service on the same database sets the scene.
  void Seed(const Caller& player, int score, int coins = 0) {
    LocalService developer(database, 2);
    developer.now = local->now.load();
    SetScoreOn(developer, player, score);
    if (coins) developer.Call(player, wire::AddCurrency{{"CO", coins}});
  }

  static void SetScoreOn(LocalService& service, const Caller& player, int score) {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", score});
    service.Call(player, request);
  }

  // Matchmakes `first` against `second`, each alone on a team, and has the server take the match. Gives their teams.
  std::pair<int, int> Matchmake(const Caller& first, const Caller& second) {
    server = local->StartServer();
    const std::string a = Search({first});
    const std::string b = Search({second});
    local->Advance(6);
    local->Call(server, wire::ServerHeartbeat{true});
    local->Advance(1.2);
    matchId = Poll(first, a).matchId;
    EXPECT_FALSE(matchId.empty());
    EXPECT_EQ(Poll(second, b).matchId, matchId);
    EXPECT_EQ(local->Call(server, wire::ServerHeartbeat{true}).sessionId, matchId);
    const auto members = local->Call(first, wire::GetMatch{kQueue, matchId}).members;
    const auto teamOf = [&](const Caller& player) {
      for (const auto& member : members) {
        if (member.entity == player.entity) return member.teamId == "team1" ? 1 : 2;
      }
      return 0;
    };
    return {teamOf(first), teamOf(second)};
  }

  int Score(const Caller& player) {
    for (const auto& score : local->Call(player, wire::GetStatistics{}).statistics) {
      if (score.name == "RankScore") return score.value;
    }
    return 0;
  }

  // All that a player holds, to tell that nothing changed.
  std::string Holdings(const Caller& player) {
    std::string text = fmt::format("RankScore {} ", Score(player));
    for (const auto& [code, balance] : local->Call(player, wire::GetInventory{}).currencies) {
      text += fmt::format("{} {} ", code, balance);
    }
    for (const auto& [key, value] : local->Call(player, wire::GetPlayerData{}).data) text += key + " " + value + " ";
    return text;
  }

  int WriteScore(const Caller& player, int score) {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", score});
    return local->Status(player, request);
  }

  int WriteCoins(const Caller& player, int coins) { return local->Status(player, wire::AddCurrency{{"CO", coins}}); }

  int WriteCounters(const Caller& player, const wire::MatchCounters& counters) {
    wire::DataChanges changes;
    for (const auto& [key, value] : counters.ToData()) changes[key] = value;
    return local->Status(player, wire::UpdatePlayerData{changes, true});
  }

  wire::MatchCounters Counters(const Caller& player) {
    return wire::MatchCounters::From(local->Call(player, wire::GetPlayerData{}).data);
  }

  // What an honest client writes at the round's end, as the game's round-end screen does, from the profile that it
  // read before the match.
  void Settle(const Caller& player, int scoreAtStart, MatchResult result, const wire::MatchCounters& before = {}) {
    const wire::MatchRules& rules = Rules();
    const int stake = rules.Stake(scoreAtStart);
    const int settlement = stake + rules.For(result).rankChange;
    if (settlement != 0) {
      EXPECT_EQ(WriteScore(player, rules.RankScoreAfter(scoreAtStart, result)), 200);
    }
    EXPECT_EQ(WriteCoins(player, rules.For(result).coins), 200);
    EXPECT_EQ(WriteCounters(player, rules.CountersAfter(before, result)), 200);
  }

  // The player reaches the match's server, which no longer keeps them from searching again.
  void Arrive(const Caller& player) {
    const wire::EnterSession enter{matchId, true, true, {"", 4000, "key"}};
    local->Call(server, enter);
    local->Call(server, wire::RedeemJoinToken{matchId, local->Call(player, enter).joinToken});
  }

  void TakeStake(const Caller& player, int score) { EXPECT_EQ(WriteScore(player, score - Rules().Stake(score)), 200); }

  static const wire::MatchRules& Rules() {
    static const wire::MatchRules rules = wire::MatchRules::Load(AssetsFolder() + "/service/match_rewards.json");
    return rules;
  }

  void ReportStart(const std::vector<wire::MatchSeat>& seats) { local->Call(server, wire::ReportMatchStart{seats}); }
  void ReportEnd(const std::vector<wire::MatchSeat>& seats, int winner) {
    local->Call(server, wire::ReportMatchEnd{seats, winner});
  }

  Caller server;
  std::string matchId;
};

class Results : public ResultsTest {};
INSTANTIATE_TEST_SUITE_P(, Results, testing::Values("Sqlite", "Postgres"), [](const auto& info) { return info.param; });

// What the players' own writes do when they come: nothing that they earn depends on them.
enum class Writes { After, First, Never, StakeLost };

TEST_P(Results, HonestPlayersEndEveryMatchWithTheRulesAmounts) {
  const struct {
    const char* name;
    int annScore, bobScore;
    int winner;  // by ann's team: 1 for ann, 2 for bob
    bool bobLeaves;
    Writes writes;
    int annAfter, bobAfter, annCoins, bobCoins;
    bool reportsTwice = false;  // as a server does when the service dies before it answers
    bool writesTwice = false;   // as the game does when the service dies before it answers
  } matches[] = {
      {"winner and loser", 100, 10, kWinner, false, Writes::After, 125, 0, 250, 50},
      {"winner and loser, writes first", 100, 10, kWinner, false, Writes::First, 125, 0, 250, 50},
      {"winner and loser, who write nothing", 100, 10, kWinner, false, Writes::Never, 125, 0, 250, 50},
      {"a winner on 25 whose stake write was lost", 25, 10, kWinner, false, Writes::StakeLost, 50, 0, 250, 50},
      {"a loss with a full stake", 100, 100, 2, false, Writes::After, 85, 125, 50, 250},
      {"a draw", 100, 0, kDraw, false, Writes::After, 100, 0, 100, 100},
      {"a draw, writes first", 10, 0, kDraw, false, Writes::First, 10, 0, 100, 100},
      {"a leaver loses the stake", 100, 100, kWinner, true, Writes::After, 125, 85, 250, 0},
      {"a leaver, writes first", 100, 10, kWinner, true, Writes::First, 125, 0, 250, 0},
      {"a leaver who wrote nothing", 100, 100, kWinner, true, Writes::Never, 125, 85, 250, 0},
      {"every report twice", 100, 10, kWinner, false, Writes::After, 125, 0, 250, 50, true},
      {"every write twice", 100, 10, kWinner, false, Writes::After, 125, 0, 250, 50, false, true},
      {"every write twice, first", 100, 10, kDraw, false, Writes::First, 100, 10, 100, 100, false, true},
      {"every write twice by a leaver", 100, 100, kWinner, true, Writes::After, 125, 85, 250, 0, false, true},
  };
  for (const auto& match : matches) {
    SCOPED_TRACE(match.name);
    const Caller ann = local->SignIn(std::string("ann of ") + match.name);
    const Caller bob = local->SignIn(std::string("bob of ") + match.name);
    Seed(ann, match.annScore);
    Seed(bob, match.bobScore);
    const auto [annTeam, bobTeam] = Matchmake(ann, bob);
    const int winner = match.winner == kWinner ? annTeam : match.winner == kDraw ? kDraw : bobTeam;
    const std::vector<wire::MatchSeat> both{{ann.id, annTeam}, {bob.id, bobTeam}};
    const std::vector<wire::MatchSeat> atTheEnd =
        match.bobLeaves ? std::vector<wire::MatchSeat>{{ann.id, annTeam}} : both;
    const auto write = [&] {
      if (match.writes == Writes::Never) return;
      for (int sent = 0; sent < 1 + match.writesTwice; ++sent) {
        Settle(ann, match.annScore, wire::ResultOfTeam(annTeam, winner));
        if (!match.bobLeaves) Settle(bob, match.bobScore, wire::ResultOfTeam(bobTeam, winner));
      }
    };

    if (match.writes != Writes::First) {
      for (int report = 0; report < 1 + match.reportsTwice; ++report) ReportStart(both);
    }
    if (match.writes == Writes::After || match.writes == Writes::First) {
      for (int sent = 0; sent < 1 + match.writesTwice; ++sent) {
        TakeStake(ann, match.annScore);
        if (!match.bobLeaves) TakeStake(bob, match.bobScore);
      }
    }
    if (match.writes == Writes::First) {
      write();
      ReportStart(both);
    }
    for (int report = 0; report < 1 + match.reportsTwice; ++report) ReportEnd(atTheEnd, winner);
    if (match.writes != Writes::First) write();

    EXPECT_EQ(Score(ann), match.annAfter);
    EXPECT_EQ(Score(bob), match.bobAfter);
    EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], match.annCoins);
    EXPECT_EQ(local->Call(bob, wire::GetInventory{}).currencies["CO"], match.bobCoins);
    const MatchResult annResult = wire::ResultOfTeam(annTeam, winner);
    EXPECT_EQ(Counters(ann), Rules().CountersAfter({}, annResult));
    EXPECT_EQ(Counters(bob),
              match.bobLeaves ? wire::MatchCounters() : Rules().CountersAfter({}, wire::ResultOfTeam(bobTeam, winner)));
  }
}

// A client that leaves out what a loss writes keeps no win streak: the counters come from the matches.
TEST_P(Results, CountersComeFromTheMatchesWhateverTheClientWrites) {
  wire::MatchCounters before;
  int score = 0;
  for (const bool wins : {true, false, true}) {
    const Caller rival = local->SignIn(fmt::format("rival {}", score));
    const auto [annTeam, rivalTeam] = Matchmake(ann, rival);
    Arrive(ann);
    ReportStart({{ann.id, annTeam}, {rival.id, rivalTeam}});
    TakeStake(ann, score);
    ReportEnd({{ann.id, annTeam}, {rival.id, rivalTeam}}, wins ? annTeam : rivalTeam);
    const MatchResult result = wins ? MatchResult::Win : MatchResult::Lose;
    if (wins) Settle(ann, score, result, before);
    before = Rules().CountersAfter(before, result);
    score = Rules().RankScoreAfter(score, result);
  }
  EXPECT_EQ(Counters(ann),
            (wire::MatchCounters{.gamesPlayed = 3, .victories = 2, .winStreak = 1, .longestWinStreak = 1}));
  EXPECT_EQ(Score(ann), 35);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 550);
}

// A player who filled its saved data, to the last key and byte, holds up no settlement: its own and its rival's.
TEST_P(Results, APlayerWithFullDataHoldsUpNoSettlement) {
  const std::string value(31 * 1024, 'x');
  for (int key = 0; key < 8; ++key) {
    ASSERT_EQ(local->Status(ann, wire::UpdatePlayerData{{{fmt::format("K{}", key), value}}, true}), 200);
  }
  for (int key = 8; key < 64; ++key) {
    ASSERT_EQ(local->Status(ann, wire::UpdatePlayerData{{{fmt::format("K{}", key), "x"}}, true}), 200);
  }
  EXPECT_EQ(local->Status(ann, wire::UpdatePlayerData{{{"One more", "x"}}, true}), 409);
  const auto [annTeam, bobTeam] = Matchmake(ann, bob);
  Arrive(ann);
  ReportStart({{ann.id, annTeam}, {bob.id, bobTeam}});
  ReportEnd({{ann.id, annTeam}, {bob.id, bobTeam}}, annTeam);
  EXPECT_EQ(Counters(ann),
            (wire::MatchCounters{.gamesPlayed = 1, .victories = 1, .winStreak = 1, .longestWinStreak = 1}));
  EXPECT_EQ(Counters(bob).gamesPlayed, 1);
}

// A match server that dies mid-round never reports its end: the round is void, and gives its stakes back but nothing
// else. If the end is reported after all, by the next server started on its folder, the round counts, and one who left
// loses the stake again.
TEST_P(Results, ARoundThatNeverEndsGivesItsStakesBack) {
  Seed(ann, 100);
  Seed(bob, 10);
  const auto [annTeam, bobTeam] = Matchmake(ann, bob);
  const std::string before[] = {Holdings(ann), Holdings(bob)};
  ReportStart({{ann.id, annTeam}, {bob.id, bobTeam}});
  TakeStake(ann, 100);
  EXPECT_EQ(Score(ann), 85);

  local->Advance(static_cast<double>(service::kVoidRoundAfter) / 1000 - 60);
  EXPECT_EQ(Score(ann), 85);
  EXPECT_EQ(Score(bob), 0);
  local->Advance(70);
  EXPECT_EQ(Holdings(ann), before[0]);
  EXPECT_EQ(Holdings(bob), before[1]);
  local->Advance(3600);
  EXPECT_EQ(Score(ann), 100) << "a stake was given back twice";

  // Bob left before the end.
  ReportEnd({{ann.id, annTeam}}, annTeam);
  EXPECT_EQ(Score(ann), 125);
  EXPECT_EQ(Score(bob), 0);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 250);
  EXPECT_EQ(local->Call(bob, wire::GetInventory{}).currencies["CO"], 0);
  EXPECT_EQ(Counters(bob), wire::MatchCounters());
}

// A report that meets a full disk is refused as for a while, and so sent again, and settled once there is room.
TEST_P(Results, AReportThatMeetsAFullDiskIsSettledOnceThereIsRoom) {
  if (GetParam() != "Sqlite") GTEST_SKIP() << "The disk is a SQLite file's";
  SmallDisk disk;
  if (!disk.isMounted) GTEST_SKIP() << "Mounting a small disk needs root";
  local.emplace(disk.folder.path + "/service.db", 1, trust);
  const Caller ann = local->SignIn("ann");
  const Caller bob = local->SignIn("bob");
  const Caller writer = local->SignIn("writer");
  const auto [annTeam, bobTeam] = Matchmake(ann, bob);
  ReportStart({{ann.id, annTeam}, {bob.id, bobTeam}});

  disk.Fill();
  for (int note = 0; note < 64; ++note) {
    const wire::DataChanges changes{{"Note" + std::to_string(note), std::string(8000, 'x')}};
    if (local->Status(writer, wire::UpdatePlayerData{changes, true}) == 503) break;
  }
  const wire::ReportMatchEnd end{{{ann.id, annTeam}, {bob.id, bobTeam}}, annTeam};
  EXPECT_EQ(local->Status(server, end), 503);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 0);

  disk.Empty();
  local->Advance(61);
  EXPECT_EQ(local->Status(server, end), 200);
  EXPECT_EQ(Score(ann), 25);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 250);
  EXPECT_EQ(local->Call(bob, wire::GetInventory{}).currencies["CO"], 50);
}

// The round-end screen may write before the server's report comes. What it claims is checked against the report
// when that comes, and a claimed win in a lost match pays nothing.
TEST_P(Results, AWriteThatComesFirstChangesNothing) {
  Seed(ann, 100);
  const auto [annTeam, bobTeam] = Matchmake(ann, bob);
  TakeStake(ann, 100);
  EXPECT_EQ(WriteScore(ann, 125), 200);
  EXPECT_EQ(WriteCoins(ann, 250), 200);
  EXPECT_EQ(WriteCounters(ann, Rules().CountersAfter({}, MatchResult::Win)), 200);
  // Sent again it is the same claim; a draw's coins would be a second one.
  EXPECT_EQ(WriteCoins(ann, 250), 200);
  EXPECT_EQ(WriteCoins(ann, 100), 409);
  EXPECT_EQ(Score(ann), 100);
  ReportStart({{ann.id, annTeam}, {bob.id, bobTeam}});
  EXPECT_EQ(Score(ann), 85);
  ReportEnd({{ann.id, annTeam}, {bob.id, bobTeam}}, bobTeam);
  EXPECT_EQ(Score(ann), 85);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 50);
  EXPECT_EQ(Counters(ann), Rules().CountersAfter({}, MatchResult::Lose));
}

// One account plays on two devices, the second matched while the first plays. Each match settles by its own report,
// and each device's writes are answered by its own match.
TEST_P(Results, OneAccountOnTwoDevicesKeepsItsMatchesApart) {
  Seed(ann, 100);
  const auto [firstTeam, bobTeam] = Matchmake(ann, bob);
  const Caller firstServer = server;
  const std::string first = matchId;
  Arrive(ann);
  ReportStart({{ann.id, firstTeam}, {bob.id, bobTeam}});
  TakeStake(ann, 100);

  const auto [secondTeam, catTeam] = Matchmake(ann, cat);
  ASSERT_NE(matchId, first);
  Arrive(ann);
  ReportStart({{ann.id, secondTeam}, {cat.id, catTeam}});
  TakeStake(ann, 85);
  EXPECT_EQ(Score(ann), 70);

  local->Call(firstServer, wire::ReportMatchEnd{{{ann.id, firstTeam}, {bob.id, bobTeam}}, firstTeam});
  EXPECT_EQ(Score(ann), 110);
  Settle(ann, 100, MatchResult::Win);
  ReportEnd({{ann.id, secondTeam}, {cat.id, catTeam}}, catTeam);
  EXPECT_EQ(Score(ann), 110);
  EXPECT_EQ(WriteCoins(ann, 50), 200);

  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], 300);
  EXPECT_EQ(Counters(ann),
            (wire::MatchCounters{.gamesPlayed = 2, .victories = 1, .winStreak = 0, .longestWinStreak = 1}));
  EXPECT_EQ(Score(bob), 0);
  EXPECT_EQ(Score(cat), 25);
}

TEST_P(Results, ForgedWritesAreRefusedAndChangeNothing) {
  Seed(ann, 100, 40);
  Seed(bob, 100);
  // Cat plays a whole match, and bob is in one that has started.
  const auto [catTeam, daveTeam] = Matchmake(cat, local->SignIn("dave"));
  ReportStart({{cat.id, catTeam}});
  TakeStake(cat, 0);
  ReportEnd({{cat.id, catTeam}}, catTeam);
  Settle(cat, 0, MatchResult::Win);
  const auto [bobTeam, eveTeam] = Matchmake(bob, local->SignIn("eve"));
  ReportStart({{bob.id, bobTeam}});
  TakeStake(bob, 100);

  const auto data = [](const char* key, std::optional<std::string> value) {
    return wire::UpdatePlayerData{{{key, std::move(value)}}, true};
  };
  const auto score = [](int value) {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", value});
    return request;
  };
  const std::string before[] = {Holdings(ann), Holdings(bob), Holdings(cat)};
  const struct {
    const char* name;
    int status;
  } writes[] = {
      {"coins", local->Status(ann, wire::AddCurrency{{"CO", 1'000'000}})},
      {"match coins without a match", local->Status(ann, wire::AddCurrency{{"CO", 250}})},
      {"gems", local->Status(ann, wire::AddCurrency{{"GE", 5000}})},
      {"coins taken away", local->Status(ann, wire::SubtractCurrency{{"CO", 40}})},
      {"rank up", local->Status(ann, score(99'999))},
      {"rank down", local->Status(ann, score(0))},
      {"a stake without a match", local->Status(ann, score(85))},
      {"games played", local->Status(ann, data("GamePlayedCount", "5000"))},
      {"victories", local->Status(ann, data("VictoryCount", "5000"))},
      {"win streak", local->Status(ann, data("CurrentWinStreak", "5000"))},
      {"longest win streak", local->Status(ann, data("MaxWinStreak", "5000"))},
      {"counters reset", local->Status(cat, data("GamePlayedCount", std::nullopt))},
      {"four counters without a match", WriteCounters(ann, {1, 1, 1, 1})},
      {"unlocks", local->Status(ann, data("UnlockedCharacterIds", "GunBoy,OnePunch,Mercy,Supard,Alan,Mantis"))},
      {"a battle log", local->Status(ann, data("BattleLogs", R"({"logEntries":[]})"))},
      {"another player's match, by the player", WriteCounters(ann, {1, 0, 0, 0})},
      {"another player's match, by its server", local->Status(server, wire::ReportMatchEnd{{{ann.id, 1}}, 1})},
      {"the same match twice, other counters", WriteCounters(cat, {2, 2, 2, 2})},
      {"a second stake", local->Status(bob, score(70))},
      {"more than a win gives", local->Status(bob, score(140))},
      {"more coins than a win gives", WriteCoins(bob, 300)},
      {"counters of two wins", WriteCounters(bob, {2, 2, 2, 2})},
      {"a report by a player", local->Status(bob, wire::ReportMatchEnd{{{bob.id, bobTeam}}, bobTeam})},
  };
  for (const auto& write : writes) {
    EXPECT_GE(write.status, 400) << write.name;
    EXPECT_LT(write.status, 500) << write.name;
  }
  EXPECT_EQ(Holdings(ann), before[0]);
  EXPECT_EQ(Holdings(bob), before[1]);
  EXPECT_EQ(Holdings(cat), before[2]);
}

// Neither a private room (named by its code) nor a development launcher's session (by its fixed name) is a match that a
// match server was given.
TEST_P(Results, RoomsThatPlayersHostSettleNothing) {
  Seed(ann, 100);
  const std::string before = Holdings(ann);
  for (const char* name : {"123456", "Development"}) {
    local->Call(bob, wire::EnterSession{name, true, true, {"", 7777, "key"}});
    const wire::SessionEntry entry = local->Call(ann, wire::EnterSession{name, true, true});
    local->Call(bob, wire::RedeemJoinToken{name, entry.joinToken});
    EXPECT_EQ(WriteScore(ann, 85), 403) << name;
    EXPECT_EQ(local->Status(bob, wire::ReportMatchStart{{{ann.id, 1}}}), 401) << name;
    EXPECT_EQ(WriteCoins(ann, 100), 403) << name;
    local->Call(bob, wire::ReleaseSession{name});
  }
  EXPECT_EQ(Holdings(ann), before);
}

TEST_P(Results, FirstRunDefaultsAreWrittenAndWrittenAgain) {
  wire::DataChanges defaults{{"HasInitializedUserData", "1"}};
  for (const char* key :
       {"GamePlayedCount", "VictoryCount", "MaxWinStreak", "CurrentWinStreak", "LastTrophyRoadClaimedRewardIndex",
        "SelectedCharacterIndex", "SelectedSkinIndex", "BattleLogs", "UnlockedCharacterIds"}) {
    defaults[key] = "0";
  }
  EXPECT_EQ(local->Status(ann, wire::UpdatePlayerData{defaults, true}), 200);
  EXPECT_EQ(local->Status(ann, wire::UpdatePlayerData{defaults, true}), 200);
  EXPECT_EQ(local->Call(ann, wire::GetPlayerData{}).data.size(), defaults.size());
  EXPECT_EQ(local->Status(ann, wire::UpdatePlayerData{{{"SelectedCharacterIndex", "3"}}, true}), 200);
}

TEST_P(Results, ADevelopersServiceLetsPlayersSetTheirOwnState) {
  LocalService developer(database, 2);
  developer.now = local->now.load();
  SetScoreOn(developer, ann, 99'999);
  developer.Call(ann, wire::AddCurrency{{"GE", 5000}});
  developer.Call(ann, wire::UpdatePlayerData{{{"UnlockedCharacterIds", "GunBoy"}, {"VictoryCount", "5000"}}, true});
  EXPECT_EQ(Score(ann), 99'999);
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["GE"], 5000);
  EXPECT_EQ(local->Call(ann, wire::GetPlayerData{}).data["VictoryCount"], "5000");
}

}  // namespace
}  // namespace tovake
