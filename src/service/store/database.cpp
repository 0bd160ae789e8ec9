#include "service/store/database.h"

#include <random>
#include <thread>

#include "platform/text/strings.h"
#include "service/store/schema.h"

namespace tovake::service {
namespace {

constexpr int kMaxAttempts = 40;
// Enough to keep a few cores busy, and few enough that most of them seldom conflict.
constexpr int kPostgresWritersAtOnce = 8;
constexpr int kConflictsBeforeRunningAlone = 3;

// Rivals that retried at once would collide again.
void BackOff(int attempt) {
  if (attempt < 2) return;
  std::this_thread::sleep_for(std::chrono::microseconds(std::random_device()() % (attempt * 1000)));
}

// A writer's turn, for as long as it lasts. Only PostgreSQL's writers take one.
class Turn {
 public:
  Turn(WriterTurns* turns, bool alone) : turns(turns), alone(alone) {
    if (turns) turns->Enter(alone);
  }
  Turn(const Turn&) = delete;
  ~Turn() {
    if (turns) turns->Leave(alone);
  }

 private:
  WriterTurns* turns;
  bool alone;
};

}  // namespace

int64_t Row::Integer(size_t column) const { return ParseInt64(Text(column)).value_or(0); }

void WriterTurns::Enter(bool alone) {
  std::unique_lock guard(lock);
  if (alone) {
    ++waitingToRunAlone;
    changed.wait(guard, [&] { return !runningAlone && running == 0; });
    --waitingToRunAlone;
    runningAlone = true;
  } else {
    changed.wait(guard, [&] { return !runningAlone && waitingToRunAlone == 0 && running < atOnce; });
    ++running;
  }
}

void WriterTurns::Leave(bool alone) {
  {
    const std::lock_guard guard(lock);
    alone ? runningAlone = false : --running;
  }
  changed.notify_all();
}

Store::Store(std::string location) : location(std::move(location)) {
  if (!IsPostgresUrl(this->location) && this->location != ":memory:") CheckSqliteFile(this->location);
  if (IsPostgresUrl(this->location)) postgresWriters.emplace(kPostgresWritersAtOnce);
  Transact(MigrateSchema);
}

bool IsPostgresUrl(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

void Store::Transact(const std::function<void(Database&)>& work) { RunTransaction(work, Writes::Perhaps); }

void Store::TransactIfItOnlyReads(const std::function<void(Database&)>& work, std::atomic<int>* statements) {
  RunTransaction(work, Writes::Never, statements);
}

void Store::TransactAsWriter(const std::function<void(Database&)>& work) { RunTransaction(work, Writes::Surely); }

void Store::RunTransaction(const std::function<void(Database&)>& work, Writes writes, std::atomic<int>* statements) {
  // On PostgreSQL a transaction reads without a writer's turn, which it takes only once it has come to a write, to be
  // run again. So what takes long before it writes, such as hashing a password, keeps no writer waiting.
  const bool onlyReading = writes == Writes::Never;
  WriterTurns* writers = postgresWriters && !onlyReading ? &*postgresWriters : nullptr;
  std::optional<Turn> turn;
  if (writers && writes == Writes::Surely) turn.emplace(writers, false);
  int conflictsWhileWriting = 0;
  std::unique_ptr<Database> connection = Borrow();
  for (int attempt = 0;; ++attempt) {
    try {
      connection->Begin(attempt > 0 || writes == Writes::Surely, onlyReading || (writers && !turn));
      // Ended early the last time, the work is run again as it goes.
      if (statements && attempt == 0) connection->EndWith(statements->load(std::memory_order_relaxed));
      work(*connection);
      connection->Commit();
      if (statements) statements->store(connection->Statements(), std::memory_order_relaxed);
      GiveBack(std::move(connection));
      return;
    } catch (const WriteNeeded&) {
      const bool usable = connection->Rollback();
      if (onlyReading && usable) {
        GiveBack(std::move(connection));
        throw;
      }
      if (!usable) throw;
      if (writers && !turn) turn.emplace(writers, false);
    } catch (const TransactionConflict&) {
      // Perhaps it ended too early, and work of this kind runs longer now, or only sometimes: it is counted afresh.
      if (statements) statements->store(0, std::memory_order_relaxed);
      if (!connection->Rollback() || attempt == kMaxAttempts) throw;
      if (turn && ++conflictsWhileWriting == kConflictsBeforeRunningAlone) {
        turn.reset();
        turn.emplace(writers, true);
      }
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
  return IsPostgresUrl(location) ? OpenPostgres(location) : OpenSqlite(location, sqliteTurns);
}

void Store::GiveBack(std::unique_ptr<Database> connection) {
  const std::lock_guard lock(idleLock);
  idle.push_back(std::move(connection));
}

}  // namespace tovake::service
