/*
 * Gives the service tests a fixture that runs on either database, with three players signed in and
 * short forms of common calls. SetUp picks the database by the test's parameter, opens the service
 * on it and signs the players in. The helpers all go through that one service, so what one call
 * changes the next call sees.
 */
#pragma once

#include <gmock/gmock.h>
#include <unistd.h>

#include "platform/online/wire/lobbies.h"
#include "support/service/local_service.h"
#include "support/temporary_folder.h"

namespace tovake {

inline constexpr const char* kQueue = "ProductionQueue";

// A schema of its own on the PostgreSQL that scripts/with-postgres starts, as a URL; empty without that PostgreSQL.
inline std::string NewPostgresSchema() {
  const char* url = std::getenv("TOVAKE_TEST_POSTGRES");
  if (!url) return "";
  // The URL must already have a query part, since this appends to it with an ampersand; %3D is the
  // encoded equals sign inside the option's value.
  std::string database = url + ("&options=-csearch_path%3Dtest_" + service::RandomText(service::SystemRandom, 12));
  // A search_path may name a schema that does not exist yet, so the connection can open first and
  // then create the schema its own setting names.
  service::OpenPostgres(database)->RunScript(
      "DO $$ BEGIN EXECUTE 'CREATE SCHEMA ' || current_setting('search_path'); END $$");
  return database;
}

// Runs each test on SQLite, and on the PostgreSQL that scripts/with-postgres starts.
class ServiceTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "Postgres") {
      database = NewPostgresSchema();
      // The skip returns from SetUp at once, so `local` stays empty.
      if (database.empty()) GTEST_SKIP() << "Run through scripts/with-postgres";
    }
    local.emplace(database, 1, trust);
    ann = local->SignIn("ann");
    bob = local->SignIn("bob");
    cat = local->SignIn("cat");
  }

  void SetScore(const Caller& player, int score) {
    wire::UpdateStatistics request;
    request.statistics.push_back({"RankScore", score});
    local->Call(player, request);
  }

  int FunctionStatus(const Caller& caller, const std::string& name, Json::Members arguments) {
    return local->Status(caller, LocalService::Function(caller, name, std::move(arguments)));
  }

  // `to` takes one id, or several joined by a vertical bar.
  static Json::Members Mail(const std::string& to, const std::string& content, const std::string& type = "2") {
    return {{"FriendBackendId", to}, {"MessageType", type}, {"Content", content}};
  }

  // Creates a ticket and has all but the last `absent` members join it.
  std::string Search(const std::vector<Caller>& party, size_t absent = 0) {
    // The creator has seat 0 and does not join: of a party of 3 with 1 absent, only seat 1 joins.
    // `absent` must not exceed the party's size, or the unsigned subtraction wraps round.
    wire::CreateTicket request{kQueue, {party[0].entity}, {}, 120};
    for (size_t seat = 1; seat < party.size(); ++seat) request.membersToMatchWith.push_back(party[seat].entity);
    const std::string ticket = local->Call(party[0], request).ticketId;
    for (size_t seat = 1; seat < party.size() - absent; ++seat) {
      local->Call(party[seat], wire::JoinTicket{kQueue, ticket, {party[seat].entity}});
    }
    return ticket;
  }

  wire::Ticket Poll(const Caller& player, const std::string& ticket) {
    return local->Call(player, wire::GetTicket{kQueue, ticket});
  }

  LocalService::Trust trust = LocalService::Trust::Scenes;  // set before SetUp
  // Declared before `database`, which is built from its path, and before `local`, so that the
  // folder is removed only after the service has closed.
  TemporaryFolder folder;
  std::string database = folder.path + "/service.db";
  std::optional<LocalService> local;
  Caller ann, bob, cat;
};

// The parameter becomes the end of the test's name, as in Social.MailArrivesOnceAndInOrder/Sqlite.
#define SERVICE_SUITE(Name)           \
  class Name : public ServiceTest {}; \
  INSTANTIATE_TEST_SUITE_P(, Name, testing::Values("Sqlite", "Postgres"), [](const auto& info) { return info.param; })

}  // namespace tovake
