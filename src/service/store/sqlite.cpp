#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

#include "service/store/database.h"

namespace tovake::service {
namespace {

// A transaction starts as a reader, which waits for nobody. If it cannot become the writer at its first write, it is
// run again as the writer from the start. Writers queue on a mutex, because SQLite's own waiting is by sleeping.
class Sqlite final : public Database {
 public:
  Sqlite(const std::string& path, std::mutex& writerTurn) : writing(writerTurn, std::defer_lock) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.reset(opened);
    if (code != SQLITE_OK) throw DatabaseError("Cannot open " + path + ": " + sqlite3_errstr(code));
    sqlite3_busy_timeout(connection.get(), 5000);
    Check(sqlite3_exec(connection.get(),
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;"
                       "PRAGMA temp_store = MEMORY",
                       nullptr, nullptr, nullptr));
  }

  void RunScript(Sql script) override {
    BecomeWriter();
    Check(sqlite3_exec(connection.get(), script.text, nullptr, nullptr, nullptr));
  }

 private:
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

  std::vector<Row> Execute(Sql sql, std::span<const SqlValue> values) override {
    sqlite3_stmt* statement = Prepare(sql);
    if (!sqlite3_stmt_readonly(statement)) BecomeWriter();
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> resetAtExit(statement, sqlite3_reset);
    for (int index = 1; const SqlValue& value : values) Bind(statement, index++, value);

    std::vector<Row> rows;
    while (Check(sqlite3_step(statement)) == SQLITE_ROW) {
      Row& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row.columns.emplace_back(text ? text : "");
      }
    }
    return rows;
  }

  void Begin(bool afterConflict) override {
    if (afterConflict) writing.lock();
    Run(afterConflict ? Sql("BEGIN IMMEDIATE") : Sql("BEGIN"));
  }

  void Commit() override {
    Run("COMMIT");
    if (writing) writing.unlock();
  }

  bool Rollback() override {
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (writing) writing.unlock();
    return sqlite3_get_autocommit(connection.get());
  }

  void BecomeWriter() {
    if (!writing && !writing.try_lock()) throw TransactionConflict("Another transaction is writing");
  }

  sqlite3_stmt* Prepare(Sql sql) {
    if (const auto known = statements.find(sql.text); known != statements.end()) return known->second.get();
    std::string text = sql.text;
    std::ranges::replace(text, '$', '?');
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v3(connection.get(), text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    statements.emplace(sql.text, Statement(statement, sqlite3_finalize));
    return statement;
  }

  void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) {
      Check(sqlite3_bind_text64(statement, index, text->empty() ? "" : text->data(), text->size(), SQLITE_STATIC,
                                SQLITE_UTF8));
    } else {
      Check(sqlite3_bind_int64(statement, index, std::get<int64_t>(value)));
    }
  }

  int Check(int code) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return code;
    if (code == SQLITE_BUSY) throw TransactionConflict(sqlite3_errmsg(connection.get()));
    throw DatabaseError(sqlite3_errmsg(connection.get()));
  }

  std::unique_lock<std::mutex> writing;
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> connection{nullptr, sqlite3_close};
  std::unordered_map<const char*, Statement> statements;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, std::mutex& writerTurn) {
  return std::make_unique<Sqlite>(path, writerTurn);
}

}  // namespace tovake::service
