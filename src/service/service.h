#pragma once

#include <set>

#include "service/content.h"
#include "service/guard/limits.h"
#include "service/secrets.h"
#include "service/store/database.h"

namespace tovake::service {

struct Call;

int64_t SystemClock();

// How long after its start a round whose end is never reported is void, and its stakes given back: well past the
// longest round, so that only a server that died leaves one.
inline constexpr int64_t kVoidRoundAfter = 40 * 60 * 1000;

struct Settings {
  std::string database;
  Rules rules;
  std::string serverKey;    // admits match servers started elsewhere; empty admits none
  std::string childrenKey;  // admits those that this instance starts
  std::string instance;     // names them, the same in every run of this instance
  // Players may set their own scores, balances, counters and heroes, as the development tools do. Only for a service
  // that a developer runs for themselves.
  bool developmentMode = false;
  int64_t voidRoundAfter = kVoidRoundAfter;  // milliseconds

  // Tests replace these.
  std::function<int64_t()> clock = SystemClock;  // milliseconds since 1970
  RandomSource random = SystemRandom;
  bool cheapPasswords = false;
};

struct Request {
  std::string operation;
  std::string ticket;
  std::string body;
  std::string peerAddress;
  // Taken as a developer's, as in development mode. Only code in the same process sets it, as tests do to set a
  // scene; nothing that arrives over the network can.
  bool isDeveloper = false;
};

struct Response {
  int status = 200;
  std::string body;

  static Response Of(const wire::Error& error) { return {error.HttpCode(), ToJsonText(error)}; }
};

// The whole backend but for its transport. It keeps nothing outside the database, so any number of threads, and of
// instances, may serve one.
class Service {
 public:
  explicit Service(Settings settings);

  // Runs one operation as one transaction. Never throws.
  Response Handle(const Request& request);
  // The same for an operation that turns out only to read. Nothing when it would have to wait for its turn to write,
  // having changed nothing.
  std::optional<Response> HandleIfItOnlyReads(const Request& request);
  // The same as Handle, for an operation that HandleIfItOnlyReads found to write: it waits for its turn to write
  // before it begins, rather than reading all over again first.
  Response HandleWrite(const Request& request);
  // Whether the operation hashes a password, and so should stay off an event thread.
  static bool IsSlow(std::string_view operation);
  // What keeps the service from working, fit for an operator; empty while nothing does.
  std::string Problem();
  bool IsInDevelopmentMode() const { return settings.developmentMode; }

  // Forms matches and clears out what has expired. Call it several times a second, from one thread.
  void Maintain();

  // What an operator has published is kept over what the service ships with.
  enum class Publisher { Shipped, Operator };
  void Publish(const Publication& publication, Publisher publisher);

  // The process ids of this instance's own match servers that have been given a match.
  std::set<int> BusyChildren();
  // Those of them whose match has not ended.
  std::set<int> PlayingChildren();
  void ForgetIdleChildren();

 private:
  std::optional<Response> Answer(const Request& request, Store::Writes writes);
  void Transact(const std::function<void(Call&)>& work, Store::Writes writes = Store::Writes::Perhaps,
                std::atomic<int>* statements = nullptr);

  Settings settings;
  Store store;
  // By operation, in the order of their table: how many statements each ran the last time it only read.
  std::unique_ptr<std::atomic<int>[]> statementsWhenReading;
  std::atomic<bool> isDamaged = false;
  std::atomic<int64_t> lastFullAt = 0;
  Allowances allowances;
  int64_t nextSweep = 0;
};

}  // namespace tovake::service
