#include "service/store/database.h"

#include <random>
#include <thread>

#include "platform/text/strings.h"
#include "service/store/schema.h"

namespace tovake::service {
namespace {

constexpr int kMaxAttempts = 40;

// Rivals that retried at once would collide again.
void BackOff(int attempt) {
  if (attempt < 2) return;
  std::this_thread::sleep_for(std::chrono::microseconds(std::random_device()() % (attempt * 1000)));
}

}  // namespace

int64_t Row::Integer(size_t column) const { return ParseInt64(Text(column)).value_or(0); }

Store::Store(std::string location) : location(std::move(location)) {
  if (!IsUrl() && this->location != ":memory:") CheckSqliteFile(this->location);
  Transact(MigrateSchema);
}

bool Store::IsUrl() const { return location.starts_with("postgresql://") || location.starts_with("postgres://"); }

void Store::Transact(const std::function<void(Database&)>& work) { RunTransaction(work, false); }

void Store::TransactIfItOnlyReads(const std::function<void(Database&)>& work) { RunTransaction(work, true); }

void Store::RunTransaction(const std::function<void(Database&)>& work, bool onlyReading) {
  std::unique_ptr<Database> connection = Borrow();
  for (int attempt = 0;; ++attempt) {
    try {
      connection->Begin(attempt > 0);
      work(*connection);
      connection->Commit();
      GiveBack(std::move(connection));
      return;
    } catch (const WriteNeeded&) {
      const bool usable = connection->Rollback();
      if (onlyReading && usable) {
        GiveBack(std::move(connection));
        throw;
      }
      if (!usable) throw;
    } catch (const TransactionConflict&) {
      if (!connection->Rollback() || attempt == kMaxAttempts) throw;
      BackOff(attempt);
    } catch (...) {
      if (connection->Rollback()) {
        GiveBack(std::move(connection));
      } else {
        // Whatever broke this connection broke the idle ones too.
        const std::lock_guard lock(idleLock);
        idle.clear();
      }
      throw;
    }
  }
}

std::unique_ptr<Database> Store::Borrow() {
  if (const std::lock_guard lock(idleLock); !idle.empty()) {
    std::unique_ptr<Database> connection = std::move(idle.back());
    idle.pop_back();
    return connection;
  }
  return IsUrl() ? OpenPostgres(location) : OpenSqlite(location, sqliteTurns);
}

void Store::GiveBack(std::unique_ptr<Database> connection) {
  const std::lock_guard lock(idleLock);
  idle.push_back(std::move(connection));
}

}  // namespace tovake::service
