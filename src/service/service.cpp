/*
 * Answers each request in a database transaction and turns what goes wrong into an error response.
 * Answer checks the request, and Transact gives every attempt a new Call, in which the ticket is
 * authenticated and the operation run. An attempt may be repeated, so its effects outside the
 * database must be replaced or taken back. Maintenance, publishing and the health check go through
 * Transact too. Failures met while answering set the damaged and full marks that Problem reports.
 */
#include "service/service.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>

#include "service/log.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

constexpr int64_t kSweepInterval = 10 * kSecond;

// PostgreSQL's texts cannot hold one.
bool HoldsNul(const Json& json) {
  if (json.IsString()) return json.AsString().find('\0') != std::string::npos;
  if (json.IsArray()) return std::ranges::any_of(json.AsArray(), HoldsNul);
  return json.IsObject() && std::ranges::any_of(json.AsObject(), [](const auto& member) {
           return member.first.find('\0') != std::string::npos || HoldsNul(member.second);
         });
}

// A ticket is looked up by its hash, first among the players' and then among the servers'. Player
// and Server access each skip the other kind; other levels that need a sign-in take either. A
// player's ticket must not have expired, while a server's lasts as long as its row.
void Authenticate(Call& call, Access access, std::string_view ticket) {
  if (access == Access::Anyone) return;
  const std::string hash = HashSecret(ticket);
  if (access != Access::Server) {
    const auto player = call.db.First(
        "SELECT player, entity FROM session_tickets LEFT JOIN accounts ON accounts.id = player "
        "WHERE hash = $1 AND expires_at > $2",
        hash, call.now);
    if (player) {
      call.caller = player->Text(0);
      call.callerEntity = player->Text(1);
    }
  }
  if (call.caller.empty() && access != Access::Player) {
    const auto server = call.db.First("SELECT id FROM servers WHERE ticket_hash = $1", hash);
    if (server) call.caller = server->Text(0);
  }
  Require(!call.caller.empty(), ErrorCode::NotSignedIn, "You are not signed in.");
}

void Sweep(Call& call) {
  call.db.Run("DELETE FROM session_tickets WHERE expires_at < $1", call.now);
  call.db.Run("DELETE FROM sign_in_failures WHERE expires_at < $1", call.now);
  call.db.Run("DELETE FROM trusted_sign_ins WHERE expires_at < $1", call.now);
  call.db.Run("DELETE FROM queue_penalties WHERE until < $1", call.now);
  call.db.Run("DELETE FROM address_no_shows WHERE at < $1", call.now - limits::kNoShowMemory);
  call.db.Run("DELETE FROM stored_allowances WHERE full_at < $1", call.now);
  call.db.Run("DELETE FROM former_teammates WHERE until < $1", call.now);
  call.db.Run("DELETE FROM mail WHERE expires_at < $1", call.now);
  call.db.Run("DELETE FROM lobbies WHERE expires_at < $1", call.now);
  // These stop counting much sooner, but their rows outlast an outage so that a running match can carry on.
  call.db.Run("DELETE FROM tickets WHERE gives_up_at < $1", call.now - kHour);
  // A server that was given a match keeps its row until the end is reported, so that a report sent again on its
  // behalf, by the next server started on its folder, is still its own.
  call.db.Run(
      "DELETE FROM servers WHERE seen_at < $1 AND (match_id = '' OR assigned_at < $2 OR EXISTS "
      "(SELECT 1 FROM match_players WHERE match_players.match_id = servers.match_id AND result <> -1))",
      call.now - 10 * kMinute, call.now - kReportsKeptFor);
  // EnterSession ignores a session after 15 silent seconds, but KeepSession needs the row. The
  // longer limit lets a host that was cut off for a minute take up its session again, unless
  // another has replaced it.
  call.db.Run("DELETE FROM sessions WHERE seen_at < $1", call.now - 10 * kMinute);
  VoidUnendedRounds(call);
  ForgetOldMatches(call);
}

}  // namespace

int64_t SystemClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The parameter has been moved from when the store is built, hence this->settings. There is one
// counter per operation, at the operation's index in AllOperations, and all start at 0.
Service::Service(Settings settings)
    : settings(std::move(settings)),
      store(this->settings.database),
      statementsWhenReading(std::make_unique<std::atomic<int>[]>(AllOperations().size())) {}

// Only Writes::Never makes Answer return nothing, so the result can be dereferenced here and in
// HandleWrite.
Response Service::Handle(const Request& request) { return *Answer(request, Store::Writes::Perhaps); }

// An empty result means that the operation needs to write: the caller has to send the same request
// through a method that may.
std::optional<Response> Service::HandleIfItOnlyReads(const Request& request) {
  return Answer(request, Store::Writes::Never);
}

Response Service::HandleWrite(const Request& request) { return *Answer(request, Store::Writes::Surely); }

std::optional<Response> Service::Answer(const Request& request, Store::Writes writes) {
  try {
    const Operation* operation = FindOperation(request.operation);
    Require(operation, ErrorCode::NotFound, "There is no such operation.");
    Require(request.body.size() <= limits::kBodyBytes, ErrorCode::TooLarge, "The request is too large.");
    const Json body = request.body.empty() ? Json::Object() : Json::Parse(request.body);
    Require(!HoldsNul(body), ErrorCode::BadRequest, "A text may not hold a NUL character.");

    Response response;
    // This may run more than once, so it assigns the response rather than adding to it. The ticket
    // is checked in the same transaction as the work.
    Transact(
        [&](Call& call) {
          call.peerAddress = request.peerAddress;
          call.isDeveloper = settings.developmentMode || request.isDeveloper;
          Authenticate(call, operation->access, request.ticket);
          const Json result = operation->run(call, body);
          // A refusal kept in the call lets the work commit and still answers with the error,
          // where a thrown one would leave the transaction by exception.
          response = call.refusalAfterCommit ? Response::Of(*call.refusalAfterCommit) : Response{.body = result.Dump()};
        },
        writes, writes == Store::Writes::Never ? &statementsWhenReading[operation - AllOperations().data()] : nullptr);
    return response;
  } catch (const WriteNeeded&) {
    if (writes == Store::Writes::Never) return std::nullopt;
    Log("{} failed in the database: it could not write", request.operation);
    return Response::Of({ErrorCode::Unavailable, "The service is unavailable. Please try again."});
  } catch (const Refusal& refusal) {
    return Response::Of(refusal.error);
  } catch (const JsonError& error) {
    return Response::Of({ErrorCode::BadRequest, std::string("The request is malformed: ") + error.what()});
  } catch (const DatabaseDamaged& error) {
    if (!isDamaged.exchange(true)) Log("{}", error.what());
    return Response::Of({ErrorCode::Internal, "The service's database is damaged."});
  } catch (const DatabaseFull& error) {
    // Each failure moves the time on, so failures 30 seconds apart are logged only once, at the
    // first. A new line needs more than a minute without one.
    if (const int64_t now = settings.clock(); now - lastFullAt.exchange(now) > kMinute) Log("{}", error.what());
    return Response::Of({ErrorCode::Unavailable, "The service cannot store anything just now. Please try later."});
  } catch (const DatabaseError& error) {
    Log("{} failed in the database: {}", request.operation, error.what());
    return Response::Of({ErrorCode::Unavailable, "The service is unavailable. Please try again."});
  } catch (const std::exception& error) {
    Log("{} failed: {}", request.operation, error.what());
    return Response::Of({ErrorCode::Internal, "Something went wrong in the service."});
  }
}

bool Service::IsSlow(std::string_view operation) {
  return operation == wire::SignInWithEmail::kOperation || operation == wire::BindEmail::kOperation;
}

std::string Service::Problem() {
  // SQLite needs room for its log as well as for the change itself.
  constexpr uint64_t kLeastFreeBytes = 32 << 20;
  constexpr int64_t kFullFor = kMinute;
  if (isDamaged) return "The database is damaged.";
  // No success clears the mark; it lapses a minute after the last failure.
  if (settings.clock() - lastFullAt < kFullFor) return "The database's disk is full.";
  // A URL, or a file name without a slash, skips the look at the disk. For /data/service.db the
  // folder is /data/.
  if (const size_t slash = settings.database.rfind('/');
      slash != std::string::npos && settings.database.find("://") == std::string::npos) {
    struct statvfs disk{};
    const std::string folder = settings.database.substr(0, slash + 1);
    if (statvfs(folder.c_str(), &disk) == 0 && uint64_t{disk.f_bavail} * disk.f_frsize < kLeastFreeBytes) {
      return "The database's disk is full.";
    }
  }
  try {
    Transact([](Call& call) { call.db.Run("SELECT step FROM schema_steps"); });
    return "";
  } catch (const DatabaseDamaged&) {
    isDamaged = true;
    return "The database is damaged.";
  } catch (const DatabaseError&) {
    return "The database does not answer.";
  }
}

void Service::Maintain() {
  Transact(FormMatches);
  if (const int64_t now = settings.clock(); now >= nextSweep) {
    // The next time is set before the work, so a sweep that throws waits its ten seconds instead
    // of running again at the next pass.
    nextSweep = now + kSweepInterval;
    Transact(Sweep);
  }
}

void Service::Publish(const Publication& publication, Publisher publisher) {
  Transact([&](Call& call) { StorePublication(call, publication, publisher == Publisher::Operator); });
}

std::set<int> Service::BusyChildren() {
  std::set<int> processes;
  // Assigning replaces what an undone attempt found.
  Transact([&](Call& call) { processes = FindBusyChildren(call); });
  return processes;
}

std::set<int> Service::PlayingChildren() {
  std::set<int> processes;
  Transact([&](Call& call) { processes = FindBusyChildren(call, true); });
  return processes;
}

void Service::ForgetIdleChildren() { Transact(service::ForgetIdleChildren); }

// Runs the work in one of the store's three modes. A rollback does not restore the allowances, so
// what an undone attempt took is given back by hand. Passwords outlives the attempts, so a
// repeated one reuses its hashes.
void Service::Transact(const std::function<void(Call&)>& work, Store::Writes writes, std::atomic<int>* statements) {
  Passwords passwords(settings.cheapPasswords);
  // What the last attempt took. Its commit may yet fail, and PostgreSQL tells a conflict only then.
  std::vector<std::pair<const Allowance*, std::string>> spent;
  const auto giveBack = [&] {
    for (const auto& [allowance, who] : spent) allowances.GiveBack(*allowance, who);
    spent.clear();
  };
  const auto transaction = [&](Database& db) {
    giveBack();  // the attempt before this one was undone
    Call call{db, settings, passwords, allowances, settings.clock()};
    call.isDeveloper = settings.developmentMode;
    try {
      work(call);
    } catch (const DatabaseError&) {
      // The list has not reached spent yet, so the call returns its own. A Refusal passes by this
      // handler, so what a refused request spent stays spent.
      call.GiveBackSpent();  // the attempt is undone, and perhaps run again
      throw;
    }
    spent = std::move(call.spent);
  };
  try {
    switch (writes) {
      case Store::Writes::Never: return store.TransactIfItOnlyReads(transaction, statements);
      case Store::Writes::Perhaps: return store.Transact(transaction);
      case Store::Writes::Surely: return store.TransactAsWriter(transaction);
    }
  } catch (const DatabaseError&) {
    // This covers a commit that fails after the work has returned. When the work itself threw,
    // spent is already empty, so nothing is returned twice.
    giveBack();
    throw;
  }
}

}  // namespace tovake::service
