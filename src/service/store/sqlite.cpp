#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/text/strings.h"
#include "service/store/database.h"

namespace tovake::service {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

// One open database file, and its prepared statements.
class SqliteConnection {
 public:
  explicit SqliteConnection(const std::string& path) : path(path) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle.reset(opened);
    if (code != SQLITE_OK) throw DatabaseError("Cannot open " + path + ": " + sqlite3_errstr(code));
    sqlite3_extended_result_codes(handle.get(), 1);
    sqlite3_busy_timeout(handle.get(), kBusyTimeoutMs);
    Check(
        sqlite3_exec(handle.get(),
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;"
                     "PRAGMA temp_store = MEMORY; PRAGMA mmap_size = 1073741824; PRAGMA journal_size_limit = 16777216",
                     nullptr, nullptr, nullptr));
  }

  sqlite3* Get() const { return handle.get(); }

  sqlite3_stmt* Prepare(Sql sql) {
    if (const auto known = statements.find(sql.text); known != statements.end()) return known->second.get();
    std::string text = sql.text;
    std::ranges::replace(text, '$', '?');
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v3(handle.get(), text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    statements.emplace(sql.text, Statement(statement, sqlite3_finalize));
    return statement;
  }

  int Check(int code) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return code;
    const std::string message = sqlite3_errmsg(handle.get());
    switch (code & 0xFF) {
      case SQLITE_BUSY: throw TransactionConflict(message);
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB: throw DatabaseDamaged(path + " is damaged: " + message);
      case SQLITE_FULL: throw DatabaseFull("The disk that holds " + path + " is full");
      case SQLITE_READONLY:
      case SQLITE_CANTOPEN:
      case SQLITE_IOERR: throw DatabaseError(path + ": " + message);
      default: throw DatabaseError(message);
    }
  }

 private:
  std::string path;
  // Declared first, so that the statements are finalised before it closes.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> handle{nullptr, sqlite3_close};
  std::unordered_map<const char*, Statement> statements;
};

namespace {

// A transaction starts as a reader on a connection of its own, which waits for nobody. At its first write it is run
// again from the start as the writer, on the one connection that writes. Writers queue on a mutex, because SQLite's own
// waiting is by sleeping, and the writer's pages stay cached because nobody else changes them.
//
// A commit only writes the log, and the writer's turn passes on at once. Before a transaction is acknowledged, the log
// is synced up to the last commit it could have seen; whoever syncs does so for everyone waiting, so that a disk's
// few hundred syncs a second do not cap the writes.
class Sqlite final : public Database {
 public:
  // A database in memory exists only for its connection, so everything runs on the writer's.
  Sqlite(const std::string& path, SqliteTurns& turns)
      : path(path),
        turns(turns),
        writing(turns.writer, std::defer_lock),
        own(path == ":memory:" ? nullptr : std::make_unique<SqliteConnection>(path)) {}

  void RunScript(Sql script) override {
    BecomeWriter();
    active->Check(sqlite3_exec(active->Get(), script.text, nullptr, nullptr, nullptr));
  }

 private:
  std::vector<Row> Execute(Sql sql, std::span<const SqlValue> values) override {
    sqlite3_stmt* statement = active->Prepare(sql);
    if (!sqlite3_stmt_readonly(statement)) BecomeWriter();
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> resetAtExit(statement, sqlite3_reset);
    for (int index = 1; const SqlValue& value : values) Bind(statement, index++, value);

    std::vector<Row> rows;
    while (active->Check(sqlite3_step(statement)) == SQLITE_ROW) {
      Row& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row.columns.emplace_back(text ? text : "");
      }
    }
    return rows;
  }

  void Begin(bool asWriter, bool) override {
    active = nullptr;
    if (own && !asWriter) {
      active = own.get();
      Run("BEGIN");
      return;
    }
    writing.lock();
    if (!turns.writerConnection) {
      turns.writerConnection = std::make_shared<SqliteConnection>(path);
      sqlite3_wal_hook(turns.writerConnection->Get(), &NoteLogSize, &turns);
    }
    active = turns.writerConnection.get();
    Run("BEGIN IMMEDIATE");
  }

  void Commit() override {
    Run("COMMIT");
    uint64_t seen = turns.committed;
    if (writing) {
      seen = ++turns.committed;
      if (turns.restartDue.exchange(false)) RestartLog();
      writing.unlock();
    }
    SyncLog(seen);
    if (own && turns.checkpointDue.exchange(false)) {
      // Busy when another checkpoint is under way, which is as good.
      sqlite3_wal_checkpoint_v2(own->Get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
  }

  // The log starts again from its beginning only when no reader is using it. Readers that never pause would keep
  // that from ever happening, so once the log is large, the writer holds its turn until readers have moved on.
  // Readers that start meanwhile find every page in the database and do not hold it up.
  // A reader that takes long is not waited for: the log grows a little more before the next try.
  void RestartLog() {
    constexpr int kPatienceMs = 200;
    sqlite3_busy_timeout(active->Get(), kPatienceMs);
    const bool restarted =
        sqlite3_wal_checkpoint_v2(active->Get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(active->Get(), kBusyTimeoutMs);
    turns.nextCheckpoint = restarted ? kCheckpointPages : turns.nextCheckpoint;
    turns.nextRestart = restarted ? SqliteTurns::kRestartPages : turns.logPages + kCheckpointPages;
  }

  static constexpr int kCheckpointPages = 1000;

  // Called by the writer as it commits, in place of SQLite's own checkpoints, which it would make while everyone waits.
  static int NoteLogSize(void* data, sqlite3*, const char*, int pages) {
    SqliteTurns& turns = *static_cast<SqliteTurns*>(data);
    turns.logPages = pages;
    if (pages >= turns.nextRestart) turns.restartDue = true;
    // The log starts again from its beginning once a checkpoint has caught up with it and nobody reads the old pages.
    if (pages < turns.nextCheckpoint - kCheckpointPages) turns.nextCheckpoint = kCheckpointPages;
    if (pages >= turns.nextCheckpoint) {
      turns.nextCheckpoint = pages + kCheckpointPages;
      turns.checkpointDue = true;
    }
    return SQLITE_OK;
  }

  bool Rollback() override {
    bool usable = true;
    if (active) {
      sqlite3_exec(active->Get(), "ROLLBACK", nullptr, nullptr, nullptr);
      usable = sqlite3_get_autocommit(active->Get());
    }
    if (writing) {
      // A database in memory would be lost with it.
      if (!usable && own) turns.writerConnection.reset();
      writing.unlock();
      return true;
    }
    return usable;
  }

  void BecomeWriter() {
    if (!writing) throw WriteNeeded("A transaction that writes runs as the writer");
  }

  // Done by whoever needs it first, for everyone who has committed by then. The log is opened on its own, because the
  // writer's connection belongs to the next writer by now.
  void SyncLog(uint64_t commit) {
    if (turns.synced >= commit || !own) return;
    const std::lock_guard turn(turns.sync);
    if (turns.synced >= commit) return;
    const uint64_t written = turns.committed;
    // SQLite removes the log when its last connection closes, and the next one makes a new one.
    for (struct stat status{}; turns.log < 0 || fstat(turns.log, &status) != 0 || status.st_nlink == 0;) {
      if (turns.log >= 0) close(std::exchange(turns.log, -1));
      turns.log = open((path + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
      if (turns.log < 0) throw DatabaseError("Cannot open the database's log");
    }
    if (fdatasync(turns.log) != 0) throw DatabaseError("Cannot sync the database's log");
    turns.synced = written;
  }

  static void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    const auto check = [&](int code) {
      if (code != SQLITE_OK) throw DatabaseError(sqlite3_errstr(code));
    };
    if (const auto* text = std::get_if<std::string_view>(&value)) {
      check(sqlite3_bind_text64(statement, index, text->empty() ? "" : text->data(), text->size(), SQLITE_STATIC,
                                SQLITE_UTF8));
    } else {
      check(sqlite3_bind_int64(statement, index, std::get<int64_t>(value)));
    }
  }

  std::string path;
  SqliteTurns& turns;
  std::unique_lock<std::mutex> writing;
  std::unique_ptr<SqliteConnection> own;
  SqliteConnection* active = nullptr;
};

}  // namespace

SqliteTurns::~SqliteTurns() {
  if (log >= 0) close(log);
}

std::unique_ptr<Database> OpenSqlite(const std::string& path, SqliteTurns& turns) {
  return std::make_unique<Sqlite>(path, turns);
}

void CheckSqliteFile(const std::string& path) {
  // Checked before SQLite opens it, which would leave files beside it that stop the next start.
  const std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
  for (const std::string& needed : {path, path + "-wal", path + "-shm", folder}) {
    if (access(needed.c_str(), F_OK) == 0 && access(needed.c_str(), R_OK | W_OK) != 0) {
      throw DatabaseError("Cannot write " + needed + ": " + std::strerror(errno) +
                          ". The service must be able to write its database, and the folder that holds it.");
    }
  }
  if (access(path.c_str(), F_OK) != 0) return;

  SqliteConnection connection(path);
  std::vector<std::string> problems;
  const auto note = [](void* found, int, char** values, char**) {
    for (const std::string& line : Split(values[0] ? values[0] : "", '\n')) {
      if (line != "ok" && !line.starts_with("***")) static_cast<std::vector<std::string>*>(found)->push_back(line);
    }
    return 0;
  };
  char* failure = nullptr;
  if (sqlite3_exec(connection.Get(), "PRAGMA quick_check(5)", note, &problems, &failure) != SQLITE_OK) {
    problems.emplace_back(failure ? failure : "it cannot be read");
  }
  sqlite3_free(failure);
  if (problems.empty()) return;

  // SQLite names a damaged table or index by the number of its first page.
  std::string where;
  for (const std::string& problem : problems) {
    const bool inTree = problem.starts_with("Tree ");
    if (!inTree && !problem.starts_with("Page ")) continue;
    const std::string root = problem.substr(5, problem.find_first_of(" :", 5) - 5);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection.Get(), "SELECT type, name FROM sqlite_schema WHERE rootpage = ?", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, root.c_str(), -1, SQLITE_TRANSIENT);
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const std::string named =
          fmt::format("the {} {}", reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
      if (where.find(named) == std::string::npos) where += (where.empty() ? " in " : ", ") + named;
    }
    sqlite3_finalize(statement);
  }
  std::string details;
  for (const std::string& problem : problems) details += (details.empty() ? "" : "; ") + problem;
  throw DatabaseDamaged(path + " is damaged" + where + " (" + details +
                        "). Stop the service and restore the file from a backup; sqlite3's .recover command can "
                        "save what is still readable.");
}

}  // namespace tovake::service
