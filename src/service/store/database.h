#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tovake::service {

// A statement that both SQLite and PostgreSQL accept, with $1, $2... for its values. Only a literal converts to one,
// so no input can ever become SQL.
struct Sql {
  consteval Sql(const char* text) : text(text) {}
  const char* text;
};

using SqlValue = std::variant<int64_t, std::string_view>;

// Every column is a BIGINT or a TEXT. NULL reads as 0 or as empty.
struct Row {
  std::vector<std::string> columns;

  const std::string& Text(size_t column) const { return columns.at(column); }
  int64_t Integer(size_t column) const;
  int Int(size_t column) const { return static_cast<int>(Integer(column)); }
};

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's pages are not what SQLite wrote: running again will not help.
class DatabaseDamaged : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// The disk has no room for the change.
class DatabaseFull : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// Another transaction got in the way; this one should be run again.
class TransactionConflict : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// A transaction that only may read has come to a write.
class WriteNeeded : public TransactionConflict {
 public:
  using TransactionConflict::TransactionConflict;
};

// One connection. Its transactions are serialisable, so an operation can be written as if it ran alone.
class Database {
 public:
  virtual ~Database() = default;

  std::vector<Row> Run(Sql sql, const auto&... values) {
    const std::initializer_list<SqlValue> bound{SqlValue(values)...};
    return Execute(sql, bound);
  }

  std::optional<Row> First(Sql sql, const auto&... values) {
    std::vector<Row> rows = Run(sql, values...);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
  }

  // The first column of the first row; 0 when there is none.
  int64_t Integer(Sql sql, const auto&... values) {
    const std::optional<Row> row = First(sql, values...);
    return row ? row->Integer(0) : 0;
  }

  // Several statements, with no values.
  virtual void RunScript(Sql script) = 0;

 protected:
  friend class Store;
  virtual std::vector<Row> Execute(Sql sql, std::span<const SqlValue> values) = 0;
  // `onlyReading` asks that a write throw WriteNeeded, having changed nothing. SQLite's readers always do, and only
  // a transaction begun as a writer, after a conflict or for work known to write, may write.
  virtual void Begin(bool asWriter, bool onlyReading) = 0;
  // For a transaction that only may read: ends it with its `statements`th statement, in the same round trip. A
  // statement after that throws TransactionConflict, so that the work runs again in a transaction of its own.
  virtual void EndWith(int statements) { (void)statements; }
  // How many statements the transaction has run, where that is counted.
  virtual int Statements() const { return 0; }
  virtual void Commit() = 0;
  // False when the connection is of no further use.
  virtual bool Rollback() = 0;
};

class SqliteConnection;

// What the connections to one SQLite file share: the one that writes, whose turn it is, and how far its log is synced.
struct SqliteTurns {
  SqliteTurns() = default;
  SqliteTurns(const SqliteTurns&) = delete;
  ~SqliteTurns();

  std::mutex writer;
  std::shared_ptr<SqliteConnection> writerConnection;
  std::mutex sync;
  int log = -1;
  std::atomic<uint64_t> committed = 0;
  std::atomic<uint64_t> synced = 0;
  int nextCheckpoint = 0;  // pages in the log
  std::atomic<bool> checkpointDue = false;
  static constexpr int kRestartPages = 4000;  // 16 MB of 4 KB pages
  int logPages = 0;
  int nextRestart = kRestartPages;
  std::atomic<bool> restartDue = false;
};

std::unique_ptr<Database> OpenSqlite(const std::string& path, SqliteTurns& turns);
// Refuses, saying what is wrong and how to mend it, a file that cannot be written or whose pages are damaged. It reads
// the whole file once, so it is for the start.
void CheckSqliteFile(const std::string& path);
std::unique_ptr<Database> OpenPostgres(const std::string& url);
bool IsPostgresUrl(std::string_view location);

// PostgreSQL's serialisable writers get in each other's way the more of them run at once, because what one has read is
// locked by whole index pages. So an instance's writers take turns, a few at a time, and one that keeps meeting
// conflicts runs alone, so that newcomers cannot starve it.
class WriterTurns {
 public:
  explicit WriterTurns(int atOnce) : atOnce(atOnce) {}

  void Enter(bool alone);
  void Leave(bool alone);

 private:
  const int atOnce;
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
  int waitingToRunAlone = 0;
  bool runningAlone = false;
};

// Hands out transactions to any number of threads, opening connections as they are needed.
class Store {
 public:
  // `location` is a postgresql:// URL, a file's path, or ":memory:" for a single thread. Migrates the schema.
  explicit Store(std::string location);

  // Commits when `work` returns and rolls back when it throws. After a conflict it is run again, so it must have no
  // effect outside the database.
  void Transact(const std::function<void(Database&)>& work);
  // The same, but throws WriteNeeded, having changed nothing, where `work` would have to wait for its turn to write:
  // on SQLite at its first write, and on PostgreSQL at any write. `statements` is how many statements the same kind
  // of work ran the last time it only read, where known: its transaction ends with that many, to save a round trip.
  void TransactIfItOnlyReads(const std::function<void(Database&)>& work, std::atomic<int>* statements = nullptr);
  // The same as Transact, for work that has been found to write: it waits for its turn to write before it begins.
  void TransactAsWriter(const std::function<void(Database&)>& work);

  // Whether the work of a transaction may write: never, as it turns out, or surely, as an attempt before found.
  enum class Writes { Never, Perhaps, Surely };

 private:
  void RunTransaction(const std::function<void(Database&)>& work, Writes writes,
                      std::atomic<int>* statements = nullptr);
  std::unique_ptr<Database> Borrow();
  void GiveBack(std::unique_ptr<Database> connection);

  std::string location;
  SqliteTurns sqliteTurns;
  std::optional<WriterTurns> postgresWriters;
  std::mutex idleLock;
  std::vector<std::unique_ptr<Database>> idle;
};

}  // namespace tovake::service
