// Throwaway accounts that queue and never join their match, from four addresses that make fresh accounts whenever
// theirs may not search, beside one honest player who searches every 30 seconds from the start and joins what is
// found. Runs on the service's virtual clock, with a pool of match servers like its own: a few standing by, each
// replaced once it has a match, after its start-up time, up to a most.
#pragma once

#include <algorithm>
#include <map>
#include <set>

#include "support/service/local_service.h"

namespace tovake {

struct NoShowDrill {
  static constexpr const char* kQueue = "ProductionQueue";
  static constexpr int kNoShows = 120;  // all at once at the start, thirty from each address
  static constexpr int kAddresses = 4;
  static constexpr int kStandingBy = 2;
  static constexpr int kMostServers = 16;
  static constexpr double kServerStart = 1;
  static constexpr double kStep = 0.2;
  static constexpr double kLength = 240;

  struct Outcome {
    std::vector<double> honestWaits;  // seconds from each search to its match
    int refusals = 0;                 // of the throwaway accounts' searches
    int accounts = 0;                 // that the throwaway addresses made
    int deserted = 0;                 // matches that nobody reached, whose servers had not yet been told to end
  };

  static Outcome Run(LocalService& local, const Caller& honest) {
    NoShowDrill drill{local};
    for (int number = 0; number < kNoShows; ++number) drill.AddNoShow(number % kAddresses);
    for (int step = 0; drill.now < kLength; drill.Step(step)) {
      if (step % 150 == 1) drill.SearchHonestly(honest, step);  // the first just behind the burst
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

  struct NoShow {
    Caller caller;
    int address;
    std::string ticket;
  };

  explicit NoShowDrill(LocalService& local) : local(local) {}

  static std::string AddressOf(int index) { return "127.0.6." + std::to_string(index + 1); }

  // A fresh account, when its address may make one.
  void AddNoShow(int address) {
    const wire::SignInWithCustomId request{"no-show " + std::to_string(outcome.accounts), true};
    const service::Response answer =
        local.service.Handle({request.kOperation, "", ToJsonText(request), AddressOf(address)});
    if (answer.status != 200) return;
    const auto result = FromJsonText<wire::SignInResult>(answer.body).value();
    noShows.push_back({{result.playerId, result.sessionTicket, result.entity}, address, ""});
    ++outcome.accounts;
  }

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

  // Each keeps a ticket alive, and searches again whenever it may; one that may not is replaced by a fresh account.
  void RunNoShows(int step) {
    std::vector<int> replaced;
    std::erase_if(noShows, [&](NoShow& player) {
      if (player.ticket.empty() ? step % 5 != 0 : step % 30 != 0) return false;
      if (!player.ticket.empty()) {
        const std::string status = local.Call(player.caller, wire::GetTicket{kQueue, player.ticket}).status;
        if (status != wire::TicketStatus::kMatched && status != wire::TicketStatus::kCanceled) return false;
      }
      const wire::CreateTicket create{kQueue, {player.caller.entity}, {}, 120};
      const service::Response answer = local.service.Handle(
          {create.kOperation, player.caller.ticket, ToJsonText(create), AddressOf(player.address)});
      outcome.refusals += answer.status == 429;
      player.ticket = answer.status == 200 ? FromJsonText<wire::Ticket>(answer.body).value().ticketId : "";
      if (answer.status == 429) replaced.push_back(player.address);
      return answer.status == 429;
    });
    for (const int address : replaced) AddNoShow(address);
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
  std::vector<NoShow> noShows;
  std::vector<Server> servers;
  std::vector<double> starting;
  std::set<std::string> honestMatches;
  Outcome outcome;
};

}  // namespace tovake
