/*
 * Takes parties from a search to a seat in a match. A ticket waits for its named players, then for
 * a match, and ends matched or cancelled; the database holds that state between calls.
 * CreateTicket and JoinTicket both pass through Enter, which applies the limits and moves a
 * complete party on. FormMatches then clears dead tickets, judges absent players and pairs teams,
 * while clients learn the outcome through GetTicket and GetMatch. NoteArrival sets the mark that
 * spares a player the no-show penalty.
 */
#include "service/guard/limits.h"
#include "service/matchmaker.h"
#include "service/operations/operations.h"

namespace tovake::service {
namespace {

using namespace wire::TicketStatus;

// Measured from polled_at: the polls due after 6, 12 and 18 seconds must all fail before a ticket
// is dropped.
constexpr int64_t kAbandonedAfter = 20 * kSecond;  // the game polls every six seconds
constexpr int kMaxSearchSeconds = 3600;
constexpr size_t kMaxAttributeBytes = 2048;

void RequireQueue(Call& call, const std::string& queue) {
  Require(Contains(call.settings.rules.queues, queue), ErrorCode::NotFound, "There is no such queue.");
}

bool IsLive(std::string_view status) { return status != kMatched && status != kCanceled; }

void SetStatus(Call& call, const std::string& ticket, const char* status) {
  call.db.Run("UPDATE tickets SET status = $2 WHERE id = $1", ticket, status);
}

// The live tickets that name the caller: id, queue, and whether the caller has joined.
std::vector<Row> OwnLiveTickets(Call& call) {
  return call.db.Run(
      "SELECT id, queue, has_joined FROM ticket_members JOIN tickets ON id = ticket "
      "WHERE player = $1 AND status <> $2 AND status <> $3",
      call.caller, kMatched, kCanceled);
}

// An unknown ticket, a wrong queue and a stranger's request all get the same NotFound. Ended
// tickets are returned too, which is how GetTicket can report a match.
wire::Ticket ReadOwnTicket(Call& call, const std::string& queue, const std::string& id) {
  const auto row = call.db.First(
      "SELECT status, match_id FROM tickets JOIN ticket_members ON ticket = id "
      "WHERE id = $1 AND queue = $2 AND player = $3",
      id, queue, call.caller);
  Require(row, ErrorCode::NotFound, "You are not on such a ticket.");
  return {id, row->Text(0), row->Text(1)};
}

// A player searches on one ticket at a time, so that nobody is put in two matches.
void Enter(Call& call, const std::string& ticket, const wire::MatchPlayer& member) {
  Require(!call.db.First("SELECT 1 FROM queue_penalties WHERE player = $1 AND until > $2", call.caller, call.now),
          ErrorCode::TooManyAttempts, "You did not join your last match, so you cannot search for a few minutes.");
  // Fresh accounts would start that count again; their network's does not.
  Require(call.db.Integer("SELECT COUNT(*) FROM address_no_shows WHERE address = $1 AND at > $2", call.peerAddress,
                          call.now - limits::kNoShowMemory) < limits::kNoShowsPerAddress,
          ErrorCode::TooManyAttempts,
          "Players from your network did not join their last matches, so you cannot search for a few minutes.");
  // Else a burst of fresh accounts from a few networks would fill the queue and every server, which would then wait
  // for players who never come until they are blamed for it.
  Require(call.db.Integer(
              "SELECT COUNT(DISTINCT ticket_members.player) FROM ticket_members JOIN tickets ON tickets.id = ticket "
              "LEFT JOIN servers ON servers.match_id = tickets.match_id AND tickets.status = $3 "
              "WHERE ticket_members.address = $1 AND ticket_members.player <> $2 AND (tickets.status IN ($4, $5) "
              "OR (servers.match_id IS NOT NULL AND tickets.judged = 0 AND ticket_members.reached = 0 "
              "AND servers.assigned_at > $6 AND ticket_members.player NOT IN "
              "(SELECT player FROM match_players WHERE match_players.match_id = tickets.match_id)))",
              call.peerAddress, call.caller, kMatched, kWaitingForPlayers, kWaitingForMatch,
              call.now - kPatienceForPlayers - kServerSilentAfter) < limits::kSearchesPerAddress,
          ErrorCode::TooManyAttempts,
          "Too many players from your network are searching or on their way to a match. Search again in a minute.");
  // Else one who never comes could be matched again and again while the first server still waits.
  Require(!call.db.First(
              "SELECT 1 FROM ticket_members JOIN tickets ON tickets.id = ticket "
              "JOIN servers ON servers.match_id = tickets.match_id WHERE player = $1 AND status = $2 AND judged = 0 "
              "AND reached = 0 AND assigned_at > $3 AND player NOT IN "
              "(SELECT player FROM match_players WHERE match_players.match_id = tickets.match_id)",
              call.caller, kMatched, call.now - kPatienceForPlayers - kServerSilentAfter),
          ErrorCode::TooManyAttempts, "Your last match is waiting for you. Join it, or search again in a minute.");
  const std::string attributes = member.attributes.Dump();
  Require(attributes.size() <= kMaxAttributeBytes, ErrorCode::TooLarge, "Attributes have at most 2 KiB.");
  for (const Row& other : OwnLiveTickets(call)) {
    // Tickets that merely name the caller stay, since the party there may still be waiting; one
    // that the caller had joined is cancelled for its whole party.
    if (other.Int(2) && other.Text(0) != ticket) SetStatus(call, other.Text(0), kCanceled);
  }
  call.db.Run(
      "UPDATE ticket_members SET has_joined = 1, attributes = $3, address = $4 WHERE ticket = $1 AND player = $2",
      ticket, call.caller, attributes, std::string(call.peerAddress));
  // A party is complete when no member's row is left unjoined: of three, the first two entries
  // change nothing and the third starts the search. The status test in the update keeps a repeated
  // entry from resetting waiting_since and so losing the party's place.
  if (!call.db.First("SELECT 1 FROM ticket_members WHERE ticket = $1 AND has_joined = 0", ticket)) {
    call.db.Run("UPDATE tickets SET status = $2, waiting_since = $3 WHERE id = $1 AND status = $4", ticket,
                kWaitingForMatch, call.now, kWaitingForPlayers);
  }
}

// Two clocks: gives_up_at is fixed at creation, while polled_at moves with a poll by whichever
// member.
void CancelExpiredTickets(Call& call) {
  for (const Row& row :
       call.db.Run("SELECT id FROM tickets WHERE status IN ($1, $2) AND (gives_up_at <= $3 OR polled_at <= $4)",
                   kWaitingForPlayers, kWaitingForMatch, call.now, call.now - kAbandonedAfter)) {
    SetStatus(call, row.Text(0), kCanceled);
  }
}

// Once its server has waited for its players as long as it does, a match's members who never came may not search
// again for a while: otherwise a few accounts that queue and stay away hold every server. A member came who redeemed a
// join token or whom the server reported in its match. Nobody is blamed for a server that has fallen silent, since it
// may never have let them in.
void PenaliseNoShows(Call& call) {
  // A ticket is judged once, when its server was assigned at least kPatienceForPlayers ago. The
  // judged flag keeps it out of later runs, which would otherwise extend the penalty each time.
  const std::vector<Row> judged = call.db.Run(
      "SELECT tickets.id, servers.seen_at, tickets.match_id FROM tickets "
      "JOIN servers ON servers.match_id = tickets.match_id "
      "WHERE tickets.judged = 0 AND tickets.status = $1 AND servers.assigned_at <= $2",
      kMatched, call.now - kPatienceForPlayers);
  for (const Row& row : judged) {
    if (row.Integer(1) > call.now - kServerSilentAfter) {
      call.db.Run(
          "INSERT INTO queue_penalties SELECT player, $2 FROM ticket_members WHERE ticket = $1 AND reached = 0 "
          "AND player NOT IN (SELECT player FROM match_players WHERE match_id = $3) "
          "ON CONFLICT (player) DO UPDATE SET until = excluded.until",
          row.Text(0), call.now + limits::kNoShowPenalty, row.Text(2));
      // The key is address and player, so one player who stays away twice renews a row instead of
      // adding one. The limit thus counts different players behind an address.
      call.db.Run(
          "INSERT INTO address_no_shows SELECT address, player, $2 FROM ticket_members WHERE ticket = $1 "
          "AND reached = 0 AND address <> '' "
          "AND player NOT IN (SELECT player FROM match_players WHERE match_id = $3) "
          "ON CONFLICT (address, player) DO UPDATE SET at = excluded.at",
          row.Text(0), call.now, row.Text(2));
    }
    // Outside the test, so tickets of a silent server are closed as well, and nobody is blamed
    // later if it is heard from again.
    call.db.Run("UPDATE tickets SET judged = 1 WHERE id = $1", row.Text(0));
  }
  // What a network that stays away has already queued is not matched either.
  if (judged.empty()) return;
  // One member behind such an address is enough to cancel the whole ticket. The >= here mirrors
  // the < in Enter, so both draw the line at the same count.
  call.db.Run(
      "UPDATE tickets SET status = $1 WHERE status IN ($2, $3) AND id IN (SELECT ticket FROM ticket_members WHERE "
      "address IN (SELECT address FROM address_no_shows WHERE at > $4 GROUP BY address HAVING COUNT(*) >= $5))",
      kCanceled, kWaitingForPlayers, kWaitingForMatch, call.now - limits::kNoShowMemory,
      int64_t{limits::kNoShowsPerAddress});
}

// The team is written on the ticket, not on the player, so a party cannot be split between teams.
void SeatTeam(Call& call, const Team& team, const std::string& matchId, const char* teamId) {
  for (const Party& party : team) {
    call.db.Run("UPDATE tickets SET status = $2, match_id = $3, team = $4 WHERE id = $1", party.ticketId, kMatched,
                matchId, teamId);
  }
}

// MatchMembers and GetMatch read these columns by number. Sorting by ticket before seat keeps a
// party's members together, in the order in which CreateTicket seated them.
std::vector<Row> MemberRows(Call& call, const std::string& matchId) {
  return call.db.Run(
      "SELECT player, entity, attributes, team FROM tickets JOIN ticket_members ON ticket = tickets.id "
      "JOIN accounts ON accounts.id = player WHERE match_id = $1 AND status = $2 "
      "ORDER BY team, waiting_since, ticket, seat",
      matchId, kMatched);
}

}  // namespace

wire::Ticket CreateTicket(Call& call, const wire::CreateTicket& request) {
  RequireQueue(call, request.queue);
  call.RequireOwn(request.creator.entity);
  Require(request.giveUpAfterSeconds >= 1 && request.giveUpAfterSeconds <= kMaxSearchSeconds, ErrorCode::BadRequest,
          "A search lasts 1 to 3600 seconds.");
  Require(request.membersToMatchWith.size() < kTeamSize, ErrorCode::BadRequest, "A party has at most three players.");
  // Starts with the caller, who gets seat 0, so naming oneself is refused as a duplicate. Entities
  // are resolved first, and the comparison is between player ids.
  std::vector<std::string> party{call.caller};
  for (const wire::EntityKey& entity : request.membersToMatchWith) {
    const std::string player = call.FindPlayer(entity);
    Require(!Contains(party, player), ErrorCode::BadRequest, "A player is named twice.");
    party.push_back(player);
  }

  const std::string id = call.NewId();
  call.db.Run(
      "INSERT INTO tickets (id, queue, status, party_size, waiting_since, polled_at, gives_up_at) "
      "VALUES ($1, $2, $3, $4, $5, $5, $6)",
      id, request.queue, kWaitingForPlayers, std::ssize(party), call.now,
      call.now + request.giveUpAfterSeconds * kSecond);
  // The rows of the whole party must exist before Enter, which takes a ticket without unjoined
  // rows as complete; with a row missing, the search would start early.
  for (int seat = 0; const std::string& player : party) {
    call.db.Run("INSERT INTO ticket_members (ticket, player, seat) VALUES ($1, $2, $3)", id, player, seat++);
  }
  Enter(call, id, request.creator);
  // Read back, because Enter may have moved the status: a player alone goes straight to
  // kWaitingForMatch.
  return ReadOwnTicket(call, request.queue, id);
}

void JoinTicket(Call& call, const wire::JoinTicket& request) {
  call.RequireOwn(request.member.entity);
  const wire::Ticket ticket = ReadOwnTicket(call, request.queue, request.ticketId);
  Require(IsLive(ticket.status), ErrorCode::Conflict, "That search has ended.");
  Enter(call, ticket.ticketId, request.member);
}

wire::Ticket GetTicket(Call& call, const wire::GetTicket& request) {
  wire::Ticket ticket = ReadOwnTicket(call, request.queue, request.ticketId);
  // Polling is what keeps a live ticket from being dropped as abandoned. An ended one is left as
  // it is.
  if (IsLive(ticket.status)) call.db.Run("UPDATE tickets SET polled_at = $2 WHERE id = $1", ticket.ticketId, call.now);
  return ticket;
}

// Covers tickets that name the caller but were not joined, so this also declines a party's
// invitation, and ends that search for the others.
void CancelAllTickets(Call& call, const wire::CancelAllTickets& request) {
  RequireQueue(call, request.queue);
  for (const Row& ticket : OwnLiveTickets(call)) {
    if (ticket.Text(1) == request.queue) SetStatus(call, ticket.Text(0), kCanceled);
  }
}

void NoteArrival(Call& call, const std::string& matchId, const std::string& player) {
  call.db.Run(
      "UPDATE ticket_members SET reached = 1 "
      "WHERE player = $2 AND ticket IN (SELECT id FROM tickets WHERE match_id = $1)",
      matchId, player);
}

std::vector<std::string> MatchMembers(Call& call, const std::string& matchId) {
  std::vector<std::string> players;
  for (const Row& row : MemberRows(call, matchId)) players.push_back(row.Text(0));
  return players;
}

wire::Match GetMatch(Call& call, const wire::GetMatch& request) {
  RequireQueue(call, request.queue);
  Require(Contains(MatchMembers(call, request.matchId), call.caller), ErrorCode::NotFound,
          "You are not in such a match.");
  wire::Match match{request.matchId};
  for (const Row& row : MemberRows(call, request.matchId)) {
    match.members.push_back({PlayerEntity(row.Text(1)), Json::Parse(row.Text(2)), row.Text(3)});
  }
  // Match ids double as session names. Without a session the match is still returned, with its
  // server left at the default.
  if (const auto session = call.db.First("SELECT address, port FROM sessions WHERE name = $1", request.matchId)) {
    match.server = {session->Text(0), session->Text(0), {{"game", session->Int(1), "UDP"}}};
  }
  return match;
}

// The order matters: cancelling and penalising come first, so the query below no longer sees those
// tickets. The queues are rebuilt from the database on each call, so no line-up is carried over.
void FormMatches(Call& call) {
  CancelExpiredTickets(call);
  PenaliseNoShows(call);
  std::map<std::string, Matchmaker> queues;
  for (const Row& row : call.db.Run(
           "SELECT queue, id, party_size, waiting_since FROM tickets WHERE status = $1 ORDER BY waiting_since, id",
           kWaitingForMatch)) {
    queues[row.Text(0)].Add({row.Text(1), row.Int(2), row.Integer(3)});
  }
  for (auto& [name, queue] : queues) {
    // The argument is a point in time, not a span: at 100 s with a patience of 30 s, it is 70 s.
    while (const std::optional<LineUp> lineUp = queue.TakeMatch(call.now - call.settings.rules.queuePatience)) {
      const std::optional<std::string> matchId = AllocateMatch(call);
      // SeatTeam has not run for this line-up, so its tickets stay in kWaitingForMatch and are
      // read again on the next call. The other queues are given up too, since AllocateMatch is
      // asked the same way for each of them.
      if (!matchId) return;
      SeatTeam(call, (*lineUp)[0], *matchId, "team1");
      SeatTeam(call, (*lineUp)[1], *matchId, "team2");
    }
  }
}

}  // namespace tovake::service
