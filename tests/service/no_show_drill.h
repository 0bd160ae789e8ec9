// Forty throwaway accounts that queue and never join their match, beside one honest player who searches every 30
// seconds and joins what is found. Runs on the service's virtual clock, with a pool of match servers like its own: a
// few standing by, each replaced once it has a match, after its start-up time, up to a most.
#pragma once

#include <algorithm>
#include <map>
#include <set>

#include "support/service/local_service.h"

namespace tovake {

struct NoShowDrill {
  static constexpr const char* kQueue = "ProductionQueue";
  static constexpr int kNoShows = 40;
  static constexpr int kStandingBy = 2;
  static constexpr int kMostServers = 16;
  static constexpr double kServerStart = 1;
  static constexpr double kStep = 0.2;
  static constexpr double kLength = 240;

  struct Outcome {
    std::vector<double> honestWaits;  // seconds from each search to its match
    int refusals = 0;                 // of the throwaway accounts' searches
    int deserted = 0;                 // matches that nobody reached, whose servers had not yet been told to end
  };

  static Outcome Run(LocalService& local, const Caller& honest) {
    NoShowDrill drill{local};
    for (int number = 0; number < kNoShows; ++number) {
      drill.noShows.push_back(local.SignIn("no-show " + std::to_string(number)));
    }
    for (int step = 0; drill.now < kLength; drill.Step(step)) {
      if (step % 150 == 10) drill.SearchHonestly(honest, step);
    }
    for (const Server& server : drill.servers) {
      drill.outcome.deserted += !server.match.empty() && !server.ended && !drill.honestMatches.contains(server.match);
    }
    return drill.outcome;
  }

 private:
  struct Server {
    Caller caller;
    std::string match;
    bool ended = false;
  };

  explicit NoShowDrill(LocalService& local) : local(local) {}

  void Step(int& step) {
    RunServers();
    RunNoShows(step);
    local.Advance(kStep);
    ++step;
    now += kStep;
  }

  void RunServers() {
    int idle = 0;
    int running = 0;
    for (Server& server : servers) {
      if (server.ended) continue;
      const wire::ServerOrders orders = local.Call(server.caller, wire::ServerHeartbeat{true});
      if (!orders.sessionId.empty() && server.match.empty()) {
        server.match = orders.sessionId;
        local.Call(server.caller, wire::EnterSession{server.match, true, false, {"", 8500, "key"}});
      }
      if (orders.shouldEnd) {
        local.Call(server.caller, wire::ReleaseSession{{server.match}});
        server.ended = true;
      }
      idle += server.match.empty() && !server.ended;
      running += !server.ended;
    }
    std::erase_if(starting, [&](double readyAt) {
      if (readyAt > now) return false;
      servers.push_back({local.StartServer()});
      return true;
    });
    const int missing = std::min(kStandingBy - idle, kMostServers - running) - std::ssize(starting);
    for (int count = 0; count < missing; ++count) starting.push_back(now + kServerStart);
  }

  // Each keeps a ticket alive, and searches again whenever it may.
  void RunNoShows(int step) {
    for (const Caller& player : noShows) {
      std::string& ticket = tickets[player.id];
      if (ticket.empty() ? step % 5 != 0 : step % 30 != 0) continue;
      if (!ticket.empty()) {
        const std::string status = local.Call(player, wire::GetTicket{kQueue, ticket}).status;
        if (status != wire::TicketStatus::kMatched && status != wire::TicketStatus::kCanceled) continue;
      }
      const wire::CreateTicket create{kQueue, {player.entity}, {}, 120};
      const service::Response answer =
          local.service.Handle({create.kOperation, player.ticket, ToJsonText(create), "127.0.0.1"});
      outcome.refusals += answer.status == 429;
      ticket = answer.status == 200 ? FromJsonText<wire::Ticket>(answer.body).value().ticketId : "";
    }
  }

  // Polls as the game does, every six seconds, and joins the match that is found.
  void SearchHonestly(const Caller& honest, int& step) {
    const std::string ticket = local.Call(honest, wire::CreateTicket{kQueue, {honest.entity}, {}, 120}).ticketId;
    const double since = now;
    for (int polls = 0; now - since < 60; ++polls) {
      for (int wait = 0; wait < 30 && polls > 0; ++wait) Step(step);
      const std::string match = local.Call(honest, wire::GetTicket{kQueue, ticket}).matchId;
      if (match.empty()) continue;
      outcome.honestWaits.push_back(now - since);
      honestMatches.insert(match);
      RunServers();
      const auto entry = local.Call(honest, wire::EnterSession{match, false, true});
      const auto host = std::ranges::find(servers, match, &Server::match);
      local.Call(host->caller, wire::RedeemJoinToken{match, entry.joinToken});
      return;
    }
  }

  LocalService& local;
  double now = 0;
  std::vector<Caller> noShows;
  std::map<std::string, std::string> tickets;
  std::vector<Server> servers;
  std::vector<double> starting;
  std::set<std::string> honestMatches;
  Outcome outcome;
};

}  // namespace tovake
