#include <libpq-fe.h>

#include <unordered_map>
#include <utility>

#include "service/store/database.h"

namespace tovake::service {
namespace {

constexpr Oid kBigint = 20;
constexpr Oid kText = 25;

// A serialisation failure, a deadlock, and what two transactions get that create the same row or table.
bool IsConflict(std::string_view state) {
  return state == "40001" || state == "40P01" || state == "23505" || state == "42P07" || state == "42710";
}

// What a transaction that was begun as read only gets at its first write.
constexpr std::string_view kWriteInReadOnly = "25006";

class Postgres final : public Database {
 public:
  explicit Postgres(const std::string& url) {
    // The message about a malformed URL would quote it, password and all.
    PQconninfoOption* options = PQconninfoParse(url.c_str(), nullptr);
    if (!options) throw DatabaseError("The PostgreSQL URL is malformed");
    PQconninfoFree(options);

    const char* keys[] = {"connect_timeout", "client_encoding", "dbname", nullptr};
    const char* values[] = {"5", "UTF8", url.c_str(), nullptr};
    connection.reset(PQconnectdbParams(keys, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK) throw DatabaseError(PQerrorMessage(connection.get()));
    PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
    // Said once here, the level costs nothing to parse and to undo in each transaction.
    Check(PQexec(connection.get(), "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"));
  }

  void RunScript(Sql script) override {
    if (const char* begin = std::exchange(beginning, nullptr)) Check(PQexec(connection.get(), begin));
    Check(PQexec(connection.get(), script.text));
  }

 private:
  using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

  std::vector<Row> Execute(Sql sql, std::span<const SqlValue> values) override {
    std::vector<std::string> texts;
    for (const SqlValue& value : values) {
      const auto* text = std::get_if<std::string_view>(&value);
      texts.push_back(text ? std::string(*text) : std::to_string(std::get<int64_t>(value)));
    }
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());

    if (ended) throw TransactionConflict("The transaction ended with the statement before this one");
    const std::string& name = Prepare(sql, values);
    const int count = static_cast<int>(values.size());
    const char* begin = std::exchange(beginning, nullptr);
    const char* end = ++statements == endWith ? "COMMIT" : nullptr;
    const Result result =
        begin || end
            ? Pipelined(begin, name, count, pointers.data(), end)
            : Check(PQexecPrepared(connection.get(), name.c_str(), count, pointers.data(), nullptr, nullptr, 0));
    ended = end != nullptr;
    std::vector<Row> rows(PQntuples(result.get()));
    for (int index = 0; Row & row : rows) {
      for (int column = 0; column < PQnfields(result.get()); ++column) {
        row.columns.emplace_back(PQgetvalue(result.get(), index, column));
      }
      ++index;
    }
    return rows;
  }

  // The transaction begins with its first statement, in the same round trip, for most calls run only a few. One that
  // only may read is told so, and so made to refuse any write.
  void Begin(bool, bool onlyReading) override {
    beginning = onlyReading ? "BEGIN READ ONLY" : "BEGIN";
    isReadOnly = onlyReading;
    statements = 0;
    endWith = 0;
    ended = false;
  }

  // A commit that follows at once is sent with the statement, and what it answers read with the statement's rows.
  void EndWith(int count) override { endWith = isReadOnly ? count : 0; }
  int Statements() const override { return statements; }

  void Commit() override {
    if (std::exchange(beginning, nullptr) || ended) return;  // nothing began, or it has ended
    Check(PQexec(connection.get(), "COMMIT"));
  }

  bool Rollback() override {
    if (std::exchange(beginning, nullptr)) return PQstatus(connection.get()) == CONNECTION_OK;
    // A pipeline left open was cut short, and the connection with it.
    if (PQpipelineStatus(connection.get()) != PQ_PIPELINE_OFF) return false;
    PQclear(PQexec(connection.get(), "ROLLBACK"));
    return PQtransactionStatus(connection.get()) == PQTRANS_IDLE;
  }

  // Sends at once `begin`, the prepared statement and `end`, each of the two where there is one, and reads every result
  // up to the sync point before judging any, so that the connection is left ready for the next.
  Result Pipelined(const char* begin, const std::string& name, int count, const char* const* values, const char* end) {
    PGconn* raw = connection.get();
    const auto send = [raw](const char* command) {
      return !command || PQsendQueryParams(raw, command, 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
    if (!PQenterPipelineMode(raw) || !send(begin) ||
        !PQsendQueryPrepared(raw, name.c_str(), count, values, nullptr, nullptr, 0) || !send(end) ||
        !PQpipelineSync(raw)) {
      throw DatabaseError(PQerrorMessage(raw));
    }
    // Each statement's result is followed by nothing, and the sync point has a result of its own. A lost connection
    // gives nothing where a result was due.
    const auto next = [raw](bool isLast) {
      Result result(PQgetResult(raw), PQclear);
      const Result more(isLast ? nullptr : PQgetResult(raw), PQclear);
      if (!result || more) throw DatabaseError(PQerrorMessage(raw));
      return result;
    };
    Result begun = begin ? next(false) : Result(nullptr, PQclear);
    Result ran = next(false);
    Result finished = end ? next(false) : Result(nullptr, PQclear);
    const Result synced = next(true);
    if (PQresultStatus(synced.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(raw)) {
      throw DatabaseError(PQerrorMessage(raw));
    }
    if (begun) Check(begun.release());
    Result rows = Check(ran.release());
    if (finished) Check(finished.release());
    return rows;
  }

  const std::string& Prepare(Sql sql, std::span<const SqlValue> values) {
    if (const auto known = statementNames.find(sql.text); known != statementNames.end()) return known->second;
    std::vector<Oid> types;
    for (const SqlValue& value : values) types.push_back(std::holds_alternative<int64_t>(value) ? kBigint : kText);
    const std::string name = "s" + std::to_string(statementNames.size());
    Check(PQprepare(connection.get(), name.c_str(), sql.text, static_cast<int>(types.size()), types.data()));
    return statementNames[sql.text] = name;
  }

  Result Check(PGresult* raw) {
    Result result(raw, PQclear);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    // Only the primary message: the detail would quote the row's values.
    const char* message = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
    const char* state = PQresultErrorField(raw, PG_DIAG_SQLSTATE);
    if (message && state && state == kWriteInReadOnly) throw WriteNeeded(message);
    if (message && state && IsConflict(state)) throw TransactionConflict(message);
    throw DatabaseError(message ? message : PQerrorMessage(connection.get()));
  }

  std::unique_ptr<PGconn, decltype(&PQfinish)> connection{nullptr, PQfinish};
  std::unordered_map<const char*, std::string> statementNames;
  const char* beginning = nullptr;  // the BEGIN that the next statement is to send first
  bool isReadOnly = false;
  int statements = 0;  // run in this transaction
  int endWith = 0;     // the statement that is to commit the transaction with it
  bool ended = false;  // committed with the last statement
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) { return std::make_unique<Postgres>(url); }

}  // namespace tovake::service
