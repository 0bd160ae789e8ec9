/*
 * Follows player accounts through signing in, names, stored data, balances, leaderboards and
 * rewards, mostly through typed requests to a local service. Status is used where the refusal
 * matters and Call where the result does. Time passes only when a test moves the service's clock,
 * which is how tickets and lockouts run out without waiting. Many checks build on the state left
 * by the lines before them, so their order matters.
 */
#include <random>

#include "platform/files/files.h"
#include "service_test.h"

namespace tovake {
namespace {

using wire::TextTable;

SERVICE_SUITE(Accounts);

TEST_P(Accounts, ACustomIdKeepsItsAccountAndEveryTicketLasts) {
  EXPECT_THAT(ann.id, testing::MatchesRegex("[0-9A-Z]{8}"));
  EXPECT_EQ(local->SignIn("ann").id, ann.id);
  // With false no account is created, so an unknown id is refused.
  EXPECT_EQ(local->Status({}, wire::SignInWithCustomId{"nobody", false}), 401);
  local->Advance(7 * 24 * 3600);
  EXPECT_EQ(local->Call(ann, wire::GetAccount{}).entity, ann.entity);
  // Now 37 days after signing in.
  local->Advance(30 * 24 * 3600);
  EXPECT_EQ(local->Status(ann, wire::GetAccount{}), 401);
}

TEST_P(Accounts, AnEmailSignsInToItsAccountUntilItIsGuessedAt) {
  local->Call(ann, wire::BindEmail{"ann", "Ann@example.org", "secret 1"});
  // A taken address or name gives 409 and a malformed request 400. Both address and name are
  // compared without regard to case, and an account that has an address cannot bind another.
  EXPECT_EQ(local->Status(ann, wire::BindEmail{"ann2", "other@example.org", "secret 1"}), 409);
  EXPECT_EQ(local->Status(bob, wire::BindEmail{"bob", "ANN@example.org", "secret 2"}), 409);
  EXPECT_EQ(local->Status(bob, wire::BindEmail{"Ann", "bob@example.org", "secret 2"}), 409);
  EXPECT_EQ(local->Status(bob, wire::BindEmail{"bob", "bob", "secret 2"}), 400);
  EXPECT_EQ(local->Status(bob, wire::BindEmail{"bob", "bob@example.org", "short"}), 400);

  const wire::SignInWithEmail right{"ann@EXAMPLE.org", "secret 1"};
  EXPECT_EQ(local->Call({}, right).playerId, ann.id);
  // An unknown address gets the same answer as a wrong password, so nobody learns which addresses
  // have accounts.
  EXPECT_EQ(local->Status({}, wire::SignInWithEmail{"nobody@example.org", ""}), 401);
  for (int guess = 0; guess < 5; ++guess)
    EXPECT_EQ(local->Status({}, wire::SignInWithEmail{right.email, "guess"}), 401);
  // After five wrong guesses even the right password has to wait.
  EXPECT_EQ(local->Status({}, right), 429);
  local->Advance(301);
  EXPECT_EQ(local->Status({}, right), 200);
}

TEST_P(Accounts, ADisplayNameHasOneToSixteenPrintableCharacters) {
  // Length is counted in characters: sixteen é are 32 bytes and pass, while "seventeen letters" is
  // 17 and fails. U+0085 is a control character outside ASCII.
  const std::pair<std::string, int> cases[] = {
      {"", 400},         {"   ", 400}, {"seventeen letters", 400}, {"new\nline", 400},
      {"a\u0085b", 400}, {"x", 200},   {"éééééééééééééééé", 200},
  };
  for (const auto& [name, status] : cases) EXPECT_EQ(local->Status(ann, wire::SetDisplayName{name}), status) << name;
  EXPECT_EQ(local->Call(bob, wire::GetAccount{ann.id}).displayName, "éééééééééééééééé");
}

TEST_P(Accounts, WhatTheOperatorPublishesOutlastsARestart) {
  local->SetTitleData("ServerMaintenance", "1");
  // Destroys the running service before opening another on the same database. Ann's old ticket
  // must work there too.
  local.emplace(database, 2);
  // A key that does not exist is left out of the answer rather than failing the request.
  EXPECT_EQ(local->Call(ann, wire::GetTitleData{{"ServerMaintenance", "Unknown"}}).data,
            (TextTable{{"ServerMaintenance", "1"}}));
  EXPECT_FALSE(local->Call(ann, wire::GetNews{}).items.empty());
}

TEST_P(Accounts, DataMergesAndOthersSeeOnlyThePublicPart) {
  local->Call(ann, wire::UpdatePlayerData{{{"a", "1"}, {"b", "2"}, {"c", ""}}, true});
  // A nullopt deletes its key, and keys not mentioned stay as they were. The flag at the end makes
  // the written keys public or private, so bob sees b but not diary.
  local->Call(ann, wire::UpdatePlayerData{{{"a", std::nullopt}, {"diary", "private"}}, false});
  EXPECT_EQ(local->Call(ann, wire::GetPlayerData{}).data, (TextTable{{"b", "2"}, {"c", ""}, {"diary", "private"}}));
  EXPECT_EQ(local->Call(bob, wire::GetPlayerData{{"b", "diary"}, ann.id}).data, (TextTable{{"b", "2"}}));

  // The player's own data and the read-only data are kept apart even under the same key, so a
  // player cannot forge the record of claimed rewards.
  local->Call(ann, wire::UpdatePlayerData{{{"ClaimRewardRequest", "forged"}}});
  EXPECT_TRUE(local->Call(ann, wire::GetReadOnlyData{}).data.empty());
}

TEST_P(Accounts, ABalanceNeverGoesNegativeOrOverflows) {
  EXPECT_EQ(local->Call(ann, wire::AddCurrency{{"CO", 100}}).balance, 100);
  // A negative amount is refused in both directions, so neither operation can be used as the
  // other.
  EXPECT_EQ(local->Status(ann, wire::AddCurrency{{"CO", -1}}), 400);
  EXPECT_EQ(local->Status(ann, wire::SubtractCurrency{{"CO", -1}}), 400);
  EXPECT_EQ(local->Status(ann, wire::AddCurrency{{"", 1}}), 400);
  EXPECT_EQ(local->Status(ann, wire::AddCurrency{{"CO", INT32_MAX}}), 409);
  EXPECT_EQ(local->Status(ann, wire::SubtractCurrency{{"CO", 101}}), 409);
  local->Call(ann, wire::SubtractCurrency{{"CO", 40}});
  // A currency never touched is still listed, with 0.
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies, (std::map<std::string, int>{{"CO", 60}, {"GE", 0}}));
}

TEST_P(Accounts, OwnPositionsAgreeWithTheBoardAsScoresMove) {
  // Holds both ends of the range, repeated scores, and neighbours such as 255 and 256 whose order
  // depends on more than the lowest byte. Twenty players share ten different values, so ties are
  // certain.
  const int scores[] = {INT32_MIN, -1, 0, 0, 15, 15, 255, 256, 300, 65536, 1 << 24, INT32_MAX};
  // The fixed seed gives the same scores on every run.
  std::mt19937 random(1);
  std::vector<Caller> players;
  for (int index = 0; index < 20; ++index) players.push_back(local->SignIn(std::to_string(index)));
  for (int round = 0; round < 3; ++round) {
    for (const Caller& player : players) {
      SetScore(player, scores[random() % std::size(scores)]);
      // Moves on by 0 or 1, so scores may also be set at the same moment.
      local->now += random() % 2;
    }
  }

  const auto board = local->Call(ann, wire::GetLeaderboard{"RankScore", 100}).entries;
  ASSERT_EQ(board.size(), players.size());
  EXPECT_TRUE(std::ranges::is_sorted(board, std::greater(), &wire::LeaderboardEntry::value));
  for (const Caller& player : players) {
    const auto own = local->Call(player, wire::GetOwnLeaderboardEntry{"RankScore"}).entries.at(0);
    // Positions count from 0. The board and the player's own entry must settle ties alike, or this
    // finds somebody else.
    EXPECT_EQ(board.at(own.position).playerId, player.id);
  }
  const auto unranked = local->Call(ann, wire::GetOwnLeaderboardEntry{"RankScore"}).entries.at(0);
  // Without a score ann comes after all twenty, even those below zero.
  EXPECT_EQ(std::pair(unranked.value, unranked.position), std::pair(0, 20));
  EXPECT_EQ(local->Call(ann, wire::GetLeaderboard{"RankScore"}).entries.size(), 10u);
}

TEST_P(Accounts, EveryRewardIsGrantedOnceItsScoreIsReachedAndOnlyOnce) {
  local->Call(ann, wire::UpdatePlayerData{{{"UnlockedCharacterIds", "0"}}});
  EXPECT_EQ(FunctionStatus(ann, "ClaimReward", {{"RewardId", "TrophyRoad_v2_1"}}), 404);
  std::map<std::string, int> earned;
  std::string heroes;
  // Taken from the rules the service uses, so changed rewards need no change here.
  const auto rewards = service::LoadRules(AssetsFolder()).rewards;
  for (const auto& [id, reward] : rewards) {
    // One point short gives 403 and the exact score 200. The second claim has the same score, so
    // its 409 can only come from the first.
    SetScore(ann, reward.targetScore - 1);
    EXPECT_EQ(FunctionStatus(ann, "ClaimReward", {{"RewardId", id}}), 403);
    SetScore(ann, reward.targetScore);
    EXPECT_EQ(FunctionStatus(ann, "ClaimReward", {{"RewardId", id}}), 200);
    EXPECT_EQ(FunctionStatus(ann, "ClaimReward", {{"RewardId", id}}), 409);
    if (reward.hero.empty()) earned[reward.currency] += reward.quantity;
    if (!reward.hero.empty()) heroes += (heroes.empty() ? "" : ",") + reward.hero;
  }
  // The inventory also lists currencies at 0, so this holds only while the rules reward every
  // currency listed.
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies, earned);
  EXPECT_EQ(local->Call(ann, wire::GetPlayerData{}).data["UnlockedCharacterIds"], heroes);
  const Json claimed = Json::Parse(local->Call(ann, wire::GetReadOnlyData{}).data["ClaimRewardRequest"]);
  EXPECT_EQ(claimed["PendingList"].AsArray().size(), rewards.size());
}

}  // namespace
}  // namespace tovake
