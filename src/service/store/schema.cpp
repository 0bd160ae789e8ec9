/*
 * Builds the schema from an ordered list of SQL scripts, and brings an older database forward by
 * running just the scripts it lacks. A table in the database holds one row for each step done, and
 * the number of those rows is the index of the next step. Later scripts change what earlier ones
 * made, as the third drops a table of the first, so a new database goes through the whole list and
 * ends with the same tables as an upgraded one. The store runs this in its constructor as one
 * transaction, before it can serve other work.
 */
#include "service/store/schema.h"

#include "service/store/database.h"

namespace tovake::service {
namespace {

// A released step is never edited: append another. Times are milliseconds since 1970.
constexpr Sql kSteps[] = {R"(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  entity TEXT NOT NULL UNIQUE,
  custom_id_hash TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  avatar TEXT NOT NULL DEFAULT '',
  signed_in_at BIGINT NOT NULL);
CREATE TABLE logins (
  player TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL);
CREATE TABLE failed_sign_ins (email_hash TEXT PRIMARY KEY, failures BIGINT NOT NULL, expires_at BIGINT NOT NULL);
CREATE TABLE session_tickets (hash TEXT PRIMARY KEY, player TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE INDEX session_tickets_by_expiry ON session_tickets (expires_at);

CREATE TABLE published (
  kind TEXT, name TEXT, value TEXT NOT NULL, by_operator BIGINT NOT NULL,
  PRIMARY KEY (kind, name));

CREATE TABLE player_data (
  player TEXT, name TEXT, value TEXT NOT NULL, is_public BIGINT NOT NULL,
  PRIMARY KEY (player, name));
CREATE TABLE claimed_rewards (player TEXT, reward TEXT, claimed_at BIGINT NOT NULL, PRIMARY KEY (player, reward));
CREATE TABLE currencies (player TEXT, code TEXT, balance BIGINT NOT NULL, PRIMARY KEY (player, code));
CREATE TABLE scores (
  player TEXT, statistic TEXT, value BIGINT NOT NULL, reached_at BIGINT NOT NULL,
  PRIMARY KEY (player, statistic));
CREATE INDEX scores_by_rank ON scores (statistic, value DESC, reached_at, player);
CREATE TABLE score_counts (
  statistic TEXT, level BIGINT, bucket BIGINT, players BIGINT NOT NULL,
  PRIMARY KEY (statistic, level, bucket));

CREATE TABLE friends (player TEXT, friend TEXT, since BIGINT NOT NULL, PRIMARY KEY (player, friend));
CREATE TABLE friend_requests (receiver TEXT, sender TEXT, sent_at BIGINT NOT NULL, PRIMARY KEY (receiver, sender));
CREATE TABLE mail (
  receiver TEXT, number BIGINT, sender TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  PRIMARY KEY (receiver, number));
CREATE INDEX mail_by_expiry ON mail (expires_at);

CREATE TABLE lobbies (
  id TEXT PRIMARY KEY,
  connection_hash TEXT NOT NULL UNIQUE,
  owner TEXT NOT NULL UNIQUE,
  max_players BIGINT NOT NULL,
  access BIGINT NOT NULL,
  locked BIGINT NOT NULL DEFAULT 0,
  data TEXT NOT NULL DEFAULT '{}',
  expires_at BIGINT NOT NULL);
CREATE INDEX lobbies_by_expiry ON lobbies (expires_at);
CREATE TABLE lobby_members (
  player TEXT PRIMARY KEY,
  lobby TEXT NOT NULL REFERENCES lobbies ON DELETE CASCADE,
  seat BIGINT NOT NULL,
  data TEXT NOT NULL);
CREATE INDEX lobby_members_by_lobby ON lobby_members (lobby, seat);
CREATE TABLE lobby_guests (
  lobby TEXT REFERENCES lobbies ON DELETE CASCADE, player TEXT, is_welcome BIGINT NOT NULL,
  PRIMARY KEY (lobby, player));

CREATE TABLE tickets (
  id TEXT PRIMARY KEY,
  queue TEXT NOT NULL,
  status TEXT NOT NULL,
  party_size BIGINT NOT NULL,
  waiting_since BIGINT NOT NULL,
  polled_at BIGINT NOT NULL,
  gives_up_at BIGINT NOT NULL,
  match_id TEXT NOT NULL DEFAULT '',
  team TEXT NOT NULL DEFAULT '');
CREATE INDEX tickets_by_status ON tickets (status, queue, waiting_since);
CREATE INDEX tickets_by_match ON tickets (match_id);
CREATE INDEX tickets_by_age ON tickets (gives_up_at);
CREATE TABLE ticket_members (
  ticket TEXT REFERENCES tickets ON DELETE CASCADE, player TEXT, seat BIGINT NOT NULL,
  has_joined BIGINT NOT NULL DEFAULT 0, attributes TEXT NOT NULL DEFAULT 'null',
  PRIMARY KEY (ticket, player));
CREATE INDEX ticket_members_by_player ON ticket_members (player);

CREATE TABLE servers (
  id TEXT PRIMARY KEY,
  ticket_hash TEXT NOT NULL UNIQUE,
  instance TEXT NOT NULL,
  process BIGINT NOT NULL,
  is_ready BIGINT NOT NULL DEFAULT 0,
  match_id TEXT NOT NULL DEFAULT '',
  assigned_at BIGINT NOT NULL DEFAULT 0,
  seen_at BIGINT NOT NULL);
CREATE INDEX servers_by_match ON servers (match_id, is_ready, seen_at);
CREATE TABLE sessions (
  name TEXT PRIMARY KEY,
  host TEXT NOT NULL UNIQUE,
  address TEXT NOT NULL,
  port BIGINT NOT NULL,
  host_key TEXT NOT NULL,
  seen_at BIGINT NOT NULL);
CREATE TABLE join_tokens (
  session TEXT REFERENCES sessions ON DELETE CASCADE, player TEXT, hash TEXT NOT NULL, expires_at BIGINT NOT NULL,
  PRIMARY KEY (session, player));
CREATE TABLE session_players (
  session TEXT REFERENCES sessions ON DELETE CASCADE, player TEXT,
  PRIMARY KEY (session, player));
)",
                          R"(
CREATE TABLE match_players (
  match_id TEXT, player TEXT,
  team BIGINT NOT NULL,
  recorded_at BIGINT NOT NULL,
  result BIGINT NOT NULL DEFAULT -1,
  is_staked BIGINT NOT NULL DEFAULT 0,
  score_at_start BIGINT NOT NULL DEFAULT 0,
  is_ranked BIGINT NOT NULL DEFAULT 0,
  is_paid BIGINT NOT NULL DEFAULT 0,
  is_counted BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (match_id, player));
CREATE INDEX match_players_by_player ON match_players (player, recorded_at);
CREATE INDEX match_players_by_age ON match_players (recorded_at);
CREATE TABLE held_claims (
  match_id TEXT, player TEXT, kind TEXT, value TEXT NOT NULL, held_at BIGINT NOT NULL,
  PRIMARY KEY (match_id, player, kind));
CREATE INDEX held_claims_by_age ON held_claims (held_at);
)",
                          // Limits on what one caller may do to others.
                          R"(
DROP TABLE failed_sign_ins;
CREATE TABLE sign_in_failures (
  key TEXT PRIMARY KEY, failures BIGINT NOT NULL, last_at BIGINT NOT NULL, expires_at BIGINT NOT NULL);
CREATE INDEX sign_in_failures_by_expiry ON sign_in_failures (expires_at);
CREATE TABLE trusted_sign_ins (key TEXT PRIMARY KEY, expires_at BIGINT NOT NULL);
CREATE INDEX trusted_sign_ins_by_expiry ON trusted_sign_ins (expires_at);
CREATE TABLE queue_penalties (player TEXT PRIMARY KEY, until BIGINT NOT NULL);
ALTER TABLE tickets ADD COLUMN judged BIGINT NOT NULL DEFAULT 0;
CREATE INDEX tickets_to_judge ON tickets (judged, status);
ALTER TABLE ticket_members ADD COLUMN reached BIGINT NOT NULL DEFAULT 0;
ALTER TABLE friend_requests ADD COLUMN source TEXT NOT NULL DEFAULT '';
CREATE TABLE former_teammates (
  player TEXT, teammate TEXT, until BIGINT NOT NULL, PRIMARY KEY (player, teammate));
CREATE INDEX former_teammates_by_expiry ON former_teammates (until);
)",
                          // The service settles matches itself, and gives back the stakes of rounds that never end.
                          R"(
ALTER TABLE match_players ADD COLUMN is_void BIGINT NOT NULL DEFAULT 0;
CREATE INDEX match_players_unended ON match_players (result, is_void, recorded_at);
)"};

}  // namespace

// Runs inside the caller's transaction, so the steps and their rows are committed together or not
// at all: if the last of three pending steps fails, the first two are undone as well. After a
// conflict the store calls it again from the top, which is harmless because it keeps nothing in
// memory and counts the finished steps afresh.
void MigrateSchema(Database& db) {
  // Has to come first, since the count below would fail on a new database. On PostgreSQL the first
  // attempt is begun read only and refuses this statement even where the table exists, so the
  // store runs the work again with a writer's turn.
  db.RunScript("CREATE TABLE IF NOT EXISTS schema_steps (step BIGINT PRIMARY KEY)");
  // The count can stand for the next index because steps are recorded from 0 upwards without gaps:
  // rows 0 and 1 give 2. Deleting a row by hand would make a finished step run again.
  const int64_t done = db.Integer("SELECT COUNT(*) FROM schema_steps");
  // Equal is fine and means that nothing is left to do. With more rows than steps the loop would
  // simply not run, and the service would start on tables it does not know. This error is no
  // conflict, so it isn't retried and leaves the store's constructor.
  if (done > std::ssize(kSteps)) throw DatabaseError("The database was made by a newer version of the service");
  // With four steps, a new database runs 0 to 3, one that has done two runs 2 and 3, and one that
  // has done four runs none.
  for (int64_t step = done; step < std::ssize(kSteps); ++step) {
    // Recorded before the script runs, so that of two instances migrating at once, the later one
    // meets the primary key here. PostgreSQL reports that as a conflict, and the repeated run then
    // finds the step counted.
    db.Run("INSERT INTO schema_steps VALUES ($1)", step);
    // A step holds several statements, which a prepared statement can't, so it goes as a script
    // and takes no values. It must not begin or commit a transaction itself, or its tables could
    // outlive a failure further on.
    db.RunScript(kSteps[step]);
  }
}

}  // namespace tovake::service
