// The SQLite file under load and under damage, and how PostgreSQL runs a transaction.
#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include "platform/files/files.h"
#include "service_test.h"
#include "support/service/small_disk.h"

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

// The message that starting a service on `database` fails with, as a user who is not the file's owner.
std::string StartFailure(const std::string& database) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("Cannot make a pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(pipe[0]);
    std::string message = "it started";
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) message = "cannot drop privileges";
    try {
      service::Store store(database);
    } catch (const std::exception& error) {
      message = error.what();
    }
    (void)!write(pipe[1], message.data(), message.size());
    _exit(0);
  }
  close(pipe[1]);
  std::string message;
  char piece[512];
  for (ssize_t size; (size = read(pipe[0], piece, sizeof piece)) > 0;) message.append(piece, size);
  close(pipe[0]);
  waitpid(child, nullptr, 0);
  return message;
}

TEST(Store, AFileThatCannotBeWrittenIsNamedAndLeftAsItWas) {
  const TemporaryFolder folder;
  const std::string database = folder.path + "/service.db";
  {
    LocalService(database).SignIn("someone");
  }
  chmod(folder.path.c_str(), 0755);
  chmod(database.c_str(), 0444);
  EXPECT_THAT(StartFailure(database), testing::AllOf(testing::HasSubstr("Cannot write " + folder.path),
                                                     testing::HasSubstr("must be able to write")));
  EXPECT_FALSE(FileExists(database + "-shm"));
  chmod(database.c_str(), 0644);
  EXPECT_EQ(LocalService(database).SignIn("someone").id.size(), 8u);
}

// A page of a table, or of an index, overwritten with what is not a page.
void Damage(const std::string& database, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open(database.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const int page = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  const int file = open(database.c_str(), O_WRONLY);
  const std::string garbage(4096, '\x5A');
  ASSERT_EQ(pwrite(file, garbage.data(), garbage.size(), off_t{page - 1} * 4096), 4096);
  close(file);
}

TEST(Store, ADamagedFileIsRefusedAtStartWithWhereItIsDamaged) {
  for (const char* table : {"accounts", "tickets_by_status", "currencies"}) {
    const TemporaryFolder folder;
    const std::string database = folder.path + "/service.db";
    {
      LocalService local(database);
      for (int number = 0; number < 50; ++number) {
        Caller player = local.SignIn(std::to_string(number));
        player.address = fmt::format("127.0.1.{}", number / 10 + 1);  // ten households
        local.Call(player, wire::AddCurrency{{"CO", 5}});
        local.Call(player, wire::CreateTicket{kQueue, {player.entity}, {}, 60});
      }
    }
    Damage(database, table);
    try {
      service::Store store(database);
      ADD_FAILURE() << "A file with a damaged " << table << " was taken";
    } catch (const service::DatabaseDamaged& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(database + " is damaged in the ")) << table;
      EXPECT_THAT(error.what(), testing::HasSubstr(table));
      EXPECT_THAT(error.what(), testing::HasSubstr("restore the file from a backup"));
    }
  }
}

// Damage that happens while the service runs is reported by every call that meets it, and by the health check.
TEST(Store, DamageFoundWhileRunningIsSaidPlainly) {
  const TemporaryFolder folder;
  const std::string database = folder.path + "/service.db";
  std::vector<Caller> players;
  {
    LocalService local(database);
    for (int number = 0; number < 50; ++number) players.push_back(local.SignIn(std::to_string(number)));
  }
  LocalService local(database);
  EXPECT_EQ(local.service.Problem(), "");
  Damage(database, "accounts");
  const int status = local.Status(players[0], wire::GetAccount{players[1].id});
  EXPECT_EQ(status, 500);
  EXPECT_EQ(local.service.Problem(), "The database is damaged.");
}

// A full disk is said by the health check and by every call that must write; nothing that was acknowledged is lost,
// and the service writes again as soon as there is room.
TEST(Store, AFullDiskIsSaidPlainlyAndLosesNothing) {
  SmallDisk disk;
  if (!disk.isMounted) GTEST_SKIP() << "Mounting a small disk needs root";
  LocalService local(disk.folder.path + "/service.db");
  const Caller player = local.SignIn("before");
  local.Call(player, wire::UpdatePlayerData{{{"SelectedCharacterIndex", "3"}}, true});
  EXPECT_EQ(local.service.Problem(), "");

  disk.Fill();
  EXPECT_EQ(local.service.Problem(), "The database's disk is full.");
  int refused = 0;
  for (int number = 0; number < 200 && refused == 0; ++number) {
    const std::string big(8000, static_cast<char>('a' + number % 26));
    refused += local.Status(player, wire::UpdatePlayerData{{{"Note" + std::to_string(number), big}}, true}) == 503;
  }
  EXPECT_EQ(refused, 1) << "a write on a full disk was acknowledged for ever";
  EXPECT_EQ(local.Call(player, wire::GetPlayerData{{"SelectedCharacterIndex"}}).data.at("SelectedCharacterIndex"), "3");

  disk.Empty();
  local.Advance(61);
  EXPECT_EQ(local.service.Problem(), "");
  EXPECT_EQ(local.Status(player, wire::UpdatePlayerData{{{"SelectedCharacterIndex", "4"}}, true}), 200);
}

// A PostgreSQL transaction begins in the same round trip as its first statement. However that statement ends, the
// connection is left ready for the next, a transaction that only may read refuses any write and changes nothing, and
// one that is known to write may do so from its start.
TEST(Store, PostgresBeginsWithTheFirstStatementAndLeavesTheConnectionReady) {
  const std::string database = NewPostgresSchema();
  if (database.empty()) GTEST_SKIP() << "Run through scripts/with-postgres";
  service::Store store(database);  // one thread, so every transaction runs on the same connection
  const auto count = [&] {
    int64_t rows = -1;
    store.Transact(
        [&](service::Database& db) { rows = db.Integer("SELECT COUNT(*) FROM published WHERE kind = 'k'"); });
    return rows;
  };
  const auto write = [](service::Database& db) { db.Run("INSERT INTO published VALUES ('k', 'n', 'v', 0)"); };

  EXPECT_THROW(store.Transact([](service::Database& db) { db.Run("SELECT no_such_column FROM published"); }),
               service::DatabaseError);
  store.Transact([](service::Database&) {});
  EXPECT_THROW(store.TransactIfItOnlyReads(write), service::WriteNeeded);
  EXPECT_THROW(store.TransactIfItOnlyReads([&](service::Database& db) {
    db.Run("SELECT 1");
    write(db);
  }),
               service::WriteNeeded);
  EXPECT_EQ(count(), 0);
  store.Transact(write);
  EXPECT_EQ(count(), 1);
  int attempts = 0;
  store.TransactAsWriter([&](service::Database& db) {
    ++attempts;
    db.Run("SELECT 1");
    db.Run("DELETE FROM published WHERE kind = 'k'");
  });
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(count(), 0);
}

// A read-only transaction ends with as many statements as the same work ran the last time, in the round trip of the
// last. Work that runs more is run again in a transaction of its own, and one that comes to a write still refuses it.
TEST(Store, PostgresEndsAReadOnlyTransactionWithTheStatementThatEndedItLastTime) {
  const std::string database = NewPostgresSchema();
  if (database.empty()) GTEST_SKIP() << "Run through scripts/with-postgres";
  service::Store store(database);
  store.Transact([](service::Database& db) { db.Run("INSERT INTO published VALUES ('k', 'n', 'v', 0)"); });
  std::atomic<int> statements = 0;
  int attempts = 0;
  const auto read = [&](int count) {
    std::vector<std::string> values;
    store.TransactIfItOnlyReads(
        [&](service::Database& db) {
          ++attempts;
          values.clear();
          for (int statement = 0; statement < count; ++statement) {
            values.push_back(db.First("SELECT value FROM published WHERE kind = 'k'")->Text(0));
          }
        },
        &statements);
    return values;
  };

  const struct {
    int count;
    int attempts;
  } cases[] = {{2, 1}, {2, 1}, {3, 2}, {3, 1}, {1, 1}, {0, 1}, {1, 1}, {2, 2}, {1, 1}};
  for (const auto& [count, expectedAttempts] : cases) {
    attempts = 0;
    EXPECT_EQ(read(count), std::vector<std::string>(count, "v")) << count;
    EXPECT_EQ(attempts, expectedAttempts) << count;
    EXPECT_EQ(statements, count);
  }
  EXPECT_THROW(
      store.TransactIfItOnlyReads(
          [](service::Database& db) { db.Run("UPDATE published SET value = 'w' WHERE kind = 'k'"); }, &statements),
      service::WriteNeeded);
  EXPECT_EQ(read(1), std::vector<std::string>{"v"});
  EXPECT_THROW(store.TransactIfItOnlyReads(
                   [](service::Database& db) {
                     db.Run("SELECT 1");
                     db.Run("UPDATE published SET value = 'w' WHERE kind = 'k'");
                   },
                   &statements),
               service::WriteNeeded);
  EXPECT_EQ(statements, 0);  // so that the next read runs to its end before it is counted
  EXPECT_EQ(read(1), std::vector<std::string>{"v"});
}

}  // namespace
}  // namespace tovake
