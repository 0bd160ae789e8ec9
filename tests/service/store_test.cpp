// The SQLite file under load and under damage.
#include <sys/stat.h>

#include <thread>

#include "service_test.h"

namespace tovake {
namespace {

off_t SizeOf(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

// Writers that never pause, beside readers that never pause, would keep the log from ever starting again.
TEST(Store, TheLogStaysSmallUnderEndlessWritesAndReads) {
  constexpr int kWriters = 4;
  constexpr int kWritesEach = 400;
  constexpr off_t kMostLogBytes = 32 << 20;
  const TemporaryFolder folder;
  const std::string database = folder.path + "/service.db";
  LocalService local(database);
  std::vector<Caller> players;
  for (int number = 0; number < kWriters; ++number) players.push_back(local.SignIn(std::to_string(number)));

  std::atomic<int> writersLeft = kWriters;
  std::atomic<off_t> largest = 0;
  {
    std::vector<std::jthread> threads;
    for (int writer = 0; writer < kWriters; ++writer) {
      threads.emplace_back([&, writer] {
        for (int number = 0; number < kWritesEach; ++number) {
          const std::string value(30'000, static_cast<char>('a' + number % 26));
          local.Call(players[writer], wire::UpdatePlayerData{{{"a", value}, {"b", value}}});
        }
        --writersLeft;
      });
      threads.emplace_back([&, writer] {
        while (writersLeft > 0) local.Call(players[writer], wire::GetPlayerData{{"a"}});
      });
    }
    threads.emplace_back([&] {
      while (writersLeft > 0) {
        largest = std::max(largest.load(), SizeOf(database + "-wal"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  EXPECT_LT(largest, kMostLogBytes);
  EXPECT_GT(largest, 0);
  EXPECT_EQ(local.Call(players[0], wire::GetPlayerData{{"a"}}).data.at("a"), std::string(30'000, 'a' + 399 % 26));
}

}  // namespace
}  // namespace tovake
