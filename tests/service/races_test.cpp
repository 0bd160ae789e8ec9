// Two instances on one database, each called from two threads at once.
#include <fmt/core.h>

#include <barrier>
#include <thread>

#include "platform/files/files.h"
#include "service/guard/limits.h"
#include "service_test.h"

namespace tovake {
namespace {

// Sizes the barrier as well as the thread count, and the totals below build on it: four threads
// with nine players each make the 36 that NobodyIsMatchedTwice expects.
constexpr int kThreads = 4;

class Races : public ServiceTest {
 protected:
  // Returns only once every thread has ended: `threads` is declared after `second`, so it is
  // destroyed first, and each jthread joins in its destructor. That keeps `second`, `work` and the
  // caller's captured locals alive while they are in use.
  void Race(const std::function<void(LocalService& instance, int thread)>& work) {
    LocalService second(database, 2);
    second.now = local->now.load();
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      // Threads 0 and 2 call `local`, 1 and 3 call `second`. `thread` is captured by value because
      // the loop goes on changing it. An exception leaving a thread would end the process, so it
      // becomes a test failure here.
      threads.emplace_back([&, thread] { EXPECT_NO_THROW(work(thread % 2 ? second : *local, thread)); });
    }
  }

  // Opens only when all kThreads have arrived, so every thread must wait on it equally often; one
  // that skips a round leaves the others blocked.
  std::barrier<> together{kThreads};
};
INSTANTIATE_TEST_SUITE_P(, Races, testing::Values("Sqlite", "Postgres"), [](const auto& info) { return info.param; });

TEST_P(Races, NoRewardIsGrantedTwice) {
  SetScore(ann, 1'000'000);
  const auto rewards = service::LoadRules(AssetsFolder()).rewards;
  std::atomic<size_t> granted = 0;
  Race([&](LocalService& instance, int) {
    for (const auto& reward : rewards) {
      // Lines the four claims for one reward up in each round, so that both instances compete for
      // it.
      together.arrive_and_wait();
      granted += instance.Status(ann, LocalService::Function(ann, "ClaimReward", {{"RewardId", reward.first}})) == 200;
    }
  });
  int coins = 0;
  for (const auto& [id, reward] : rewards) coins += reward.currency == "CO" ? reward.quantity : 0;
  // Each reward is claimed four times, so a total above the number of rewards means a double
  // grant, and one below it a reward that nobody got.
  EXPECT_EQ(granted, rewards.size());
  EXPECT_EQ(local->Call(ann, wire::GetInventory{}).currencies["CO"], coins);
}

TEST_P(Races, NoMessageIsLostOrDeliveredTwice) {
  constexpr int kEach = 25;
  local->MakeFriends(ann, bob);
  std::array<std::vector<std::string>, kThreads> received;
  Race([&](LocalService& instance, int thread) {
    for (int number = 0; number < kEach; ++number) {
      // Numbers the messages 0 to 99 without overlap: thread 2 at number 3 sends 53.
      instance.Run(bob, "AddMessage", Mail(ann.id, std::to_string(thread * kEach + number)));
      const Json mail = instance.Run(ann, "GetMessages");
      // Each thread fills only its own list, so no lock is needed. Reading after every send means
      // that a message is fetched at the latest by its own sender's thread.
      for (const Json& message : mail.AsArray()) received[thread].push_back(message["Content"].AsString());
    }
  });
  std::multiset<std::string> all;
  for (const auto& part : received) all.insert(part.begin(), part.end());
  EXPECT_EQ(all.size(), size_t{kThreads * kEach});
  // One message lost and another delivered twice would still add up to 100; only the distinct
  // count shows that.
  EXPECT_EQ(std::set(all.begin(), all.end()).size(), all.size());
}

TEST_P(Races, NobodyIsMatchedTwice) {
  std::vector<Caller> servers;
  for (int count = 0; count < 12; ++count) servers.push_back(local->StartServer());
  Race([&](LocalService& instance, int thread) {
    for (int number = 0; number < 9; ++number) {
      Caller player = instance.SignIn(std::to_string(thread * 100 + number));
      player.address = fmt::format("127.0.1.{}", thread + 1);  // a household for each thread
      instance.Call(player, wire::CreateTicket{kQueue, {player.entity}, {}, 60});
      // Threads 0 and 1 sit on different instances, so both make matches at the same time.
      if (thread < 2) instance.service.Maintain();
    }
  });
  // Matches the tickets that came in after the last pass within the race.
  local->service.Maintain();

  std::vector<size_t> matchSizes;
  std::set<std::string> players;
  for (const Caller& server : servers) {
    const wire::ServerOrders orders = local->Call(server, wire::ServerHeartbeat{true});
    if (!orders.sessionId.empty()) matchSizes.push_back(orders.initialPlayers.size());
    players.insert(orders.initialPlayers.begin(), orders.initialPlayers.end());
  }
  // Six matches of six players; the other six servers have no session and were skipped above.
  EXPECT_EQ(matchSizes, std::vector<size_t>(6, 6));
  EXPECT_EQ(players.size(), 36u);
}

// The instances count an address's new accounts in the database they share. An attempt that a conflict undid, even as
// it committed, gives back what it took, so that the whole allowance gets through.
TEST_P(Races, AnAttemptThatAConflictUndidSpendsNothing) {
  // Rounds down, so the threads together never ask for more than is left: 57 would give 14 each,
  // 56 in all.
  const int each = (service::limits::kNewAccountsPerAddress.burst - 3) / kThreads;  // the set-up made three
  std::atomic<int> refused = 0;
  Race([&](LocalService& instance, int thread) {
    for (int number = 0; number < each; ++number) {
      together.arrive_and_wait();
      const wire::SignInWithCustomId signIn{std::to_string(thread) + " " + std::to_string(number), true};
      refused += instance.Status({}, signIn) != 200;
    }
  });
  EXPECT_EQ(refused, 0);
}

TEST_P(Races, OneNameGetsOneHostAndOneCustomIdOneAccount) {
  std::array<std::atomic<int>, 10> hosts{};
  std::array<std::string, kThreads> sharedIds;
  Race([&](LocalService& instance, int thread) {
    together.arrive_and_wait();
    sharedIds[thread] = instance.SignIn("shared").id;
    const Caller player = instance.SignIn(std::to_string(thread));
    for (size_t room = 0; room < hosts.size(); ++room) {
      together.arrive_and_wait();
      // Adds one for a thread that became host, so each room must end at exactly one.
      hosts[room] += instance.Call(player, wire::EnterSession{std::to_string(room), true, true, {"", 1}}).isHost;
    }
  });
  for (const auto& count : hosts) EXPECT_EQ(count, 1);
  EXPECT_THAT(sharedIds, testing::Each(sharedIds[0]));
}

// What one address may do over minutes is counted where both instances see it.
TEST_P(Races, OneAddressMakesItsAccountsOnceAcrossInstances) {
  std::atomic<int> made = 0;
  Race([&](LocalService& instance, int thread) {
    for (int number = 0; number < 40; ++number) {
      const wire::SignInWithCustomId request{fmt::format("crowd {} {}", thread, number), true};
      // Goes to Handle directly to give all 160 requests the same address, of which 60 may succeed
      // whichever instance takes them.
      made += instance.service.Handle({request.kOperation, "", ToJsonText(request), "127.0.12.1"}).status == 200;
    }
  });
  EXPECT_EQ(made, 60);
}

}  // namespace
}  // namespace tovake
