#include <libpq-fe.h>

#include <unordered_map>

#include "service/store/database.h"

namespace tovake::service {
namespace {

constexpr Oid kBigint = 20;
constexpr Oid kText = 25;

// A serialisation failure, a deadlock, and what two transactions get that create the same row or table.
bool IsConflict(std::string_view state) {
  return state == "40001" || state == "40P01" || state == "23505" || state == "42P07" || state == "42710";
}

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
  }

  void RunScript(Sql script) override { Check(PQexec(connection.get(), script.text)); }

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

    const Result result = Check(PQexecPrepared(connection.get(), Prepare(sql, values).c_str(),
                                               static_cast<int>(values.size()), pointers.data(), nullptr, nullptr, 0));
    std::vector<Row> rows(PQntuples(result.get()));
    for (int index = 0; Row & row : rows) {
      for (int column = 0; column < PQnfields(result.get()); ++column) {
        row.columns.emplace_back(PQgetvalue(result.get(), index, column));
      }
      ++index;
    }
    return rows;
  }

  void Begin(bool) override { RunScript("BEGIN ISOLATION LEVEL SERIALIZABLE"); }
  void Commit() override { RunScript("COMMIT"); }

  bool Rollback() override {
    PQclear(PQexec(connection.get(), "ROLLBACK"));
    return PQtransactionStatus(connection.get()) == PQTRANS_IDLE;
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
    if (message && state && IsConflict(state)) throw TransactionConflict(message);
    throw DatabaseError(message ? message : PQerrorMessage(connection.get()));
  }

  std::unique_ptr<PGconn, decltype(&PQfinish)> connection{nullptr, PQfinish};
  std::unordered_map<const char*, std::string> statementNames;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url) { return std::make_unique<Postgres>(url); }

}  // namespace tovake::service
