/*
 * Runs the service inside the test and carries an Application's requests to it without a network.
 * LocalTransport keeps each request as a Letter until the virtual clock reaches its arrival; Serve
 * then applies the faults set on LocalService and calls the service. Direct calls reach the
 * service at once and bypass those faults. Transports hold a reference to the LocalService, so it
 * must outlive them.
 */
#include "support/service/local_service.h"

#include <list>
#include <random>

#include "platform/files/files.h"

namespace tovake {
namespace {

constexpr int64_t kMaintenanceInterval = 200;

service::RandomSource SeededRandom(uint64_t seed) {
  // The engine and its lock are shared, so copies of this function draw from one sequence instead
  // of each repeating the same bytes.
  return [engine = std::make_shared<std::mt19937_64>(seed), lock = std::make_shared<std::mutex>()](auto bytes) {
    const std::lock_guard guard(*lock);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>((*engine)());
  };
}

class LocalTransport final : public HttpTransport {
 public:
  explicit LocalTransport(LocalService& local) : local(local) {}

  void Send(Id id, const HttpRequest& http) override {
    // No Letter is kept, so the request never finishes, not even with an error.
    if (local.isSilent) return;
    service::Request request{http.url.substr(http.url.rfind('/') + 1), "", http.body.value_or(""), "127.0.0.1"};
    for (const auto& [name, value] : http.headers) {
      // Drops the scheme: "Bearer abc" gives "abc". Without a space, npos + 1 wraps to 0 and the
      // whole value is kept.
      if (name == "Authorization") request.ticket = value.substr(value.find(' ') + 1);
    }
    // Cloud functions share one operation, so the function's own name is what latencies, failures
    // and the served list go by.
    const std::string name = request.operation == wire::RunFunction::kOperation
                                 ? Json::Parse(request.body)["function"].AsString()
                                 : request.operation;
    const double latency = local.latencies.contains(name) ? local.latencies.at(name) : 0;
    // Seconds become clock milliseconds: a latency of 0.25 arrives at now + 250. With none, the
    // letter is due at the next TakeFinished.
    underWay.push_back({id, name, request, local.now + static_cast<int64_t>(latency * 1000)});
  }

  void Cancel(Id id) override {
    underWay.remove_if([&](const Letter& letter) { return letter.id == id; });
  }

  std::vector<std::pair<Id, HttpResponse>> TakeFinished() override {
    std::vector<std::pair<Id, HttpResponse>> finished;
    // The predicate runs once per letter, so each due letter is served once, in the order of
    // sending rather than of arrival.
    underWay.remove_if([&](const Letter& letter) {
      if (letter.arrival <= local.now) finished.emplace_back(letter.id, Serve(letter));
      return letter.arrival <= local.now;
    });
    return finished;
  }

  void Flush() override {
    // Serves everything regardless of arrival time and drops the answers. The list is emptied
    // before the first letter is served.
    for (const Letter& letter : std::exchange(underWay, {})) Serve(letter);
  }

 private:
  struct Letter {
    Id id;
    std::string name;
    service::Request request;
    int64_t arrival;
  };

  HttpResponse Serve(const Letter& letter) {
    // Asked before and after the service does its work. A loss before leaves the service
    // untouched; a loss after means the change was made though the sender sees an error.
    const auto isLost = [&] { return local.losesRequest && local.losesRequest(); };
    if (local.isDown || isLost()) return {.error = "Connection refused"};
    // Recorded before the failure check, so operations set to fail are listed too, while refused
    // connections are not.
    local.servedOperations.push_back(letter.name);
    const service::Response response = local.failingOperations.contains(letter.name)
                                           ? service::Response::Of({wire::ErrorCode::Unavailable, "Out of order."})
                                           : local.service.Handle(letter.request);
    if (isLost()) return {.error = "Connection reset"};
    return HttpResponse::Answered(response.status, response.body);
  }

  LocalService& local;
  std::list<Letter> underWay;
};

}  // namespace

// The clock reads `now`, which is declared ahead of `service` and so already has its value when
// the service is constructed.
LocalService::LocalService(const std::string& database, uint64_t seed, Trust trust)
    : service({.database = database,
               .rules = service::LoadRules(AssetsFolder()),
               .serverKey = kServerKey,
               .developmentMode = trust == Trust::Everyone,
               .clock = [this] { return now.load(); },
               .random = SeededRandom(seed),
               .cheapPasswords = true}),
      trust(trust) {
  service.Publish(service::LoadPublication(AssetsFolder() + "/service/published.yaml"),
                  service::Service::Publisher::Shipped);
}

void LocalService::Advance(double seconds) {
  // The clock counts whole milliseconds, so the fraction is carried over: frames of 16.67 ms
  // advance it by 16, then 17, and no time is lost.
  millisecondsOwed += seconds * 1000;
  const auto step = static_cast<int64_t>(millisecondsOwed);
  millisecondsOwed -= static_cast<double>(step);
  const int64_t before = now.fetch_add(step);
  // Maintenance is due when a multiple of the interval is crossed, as from 190 to 207. A long jump
  // over several still does it once.
  if (!isDown && before / kMaintenanceInterval != now / kMaintenanceInterval) service.Maintain();
}

std::shared_ptr<HttpTransport> LocalService::MakeTransport() { return std::make_shared<LocalTransport>(*this); }

Caller LocalService::SignIn(const std::string& customId) {
  const wire::SignInResult result = Call({}, wire::SignInWithCustomId{customId, true});
  return {result.playerId, result.sessionTicket, result.entity};
}

Caller LocalService::StartServer() {
  const wire::ServerRegistration registration = Call({}, wire::RegisterServer{kServerKey});
  // The heartbeat needs the id and ticket that registration has just given.
  const Caller server{registration.serverId, registration.sessionTicket};
  Call(server, wire::ServerHeartbeat{.isReady = true});
  return server;
}

wire::RunFunction LocalService::Function(const Caller& caller, const std::string& name, Json::Members arguments) {
  return {name, Json::Object(std::move(arguments)).Set("BackendIdRequest", caller.id)};
}

Json LocalService::Run(const Caller& caller, const std::string& function, Json::Members arguments) {
  return Call(caller, Function(caller, function, std::move(arguments))).result;
}

void LocalService::MakeFriends(const Caller& a, const Caller& b) {
  Run(a, "AddFriend", {{"FriendBackendId", b.id}});
  Run(b, "AddFriend", {{"FriendBackendId", a.id}});
}

void LocalService::SetTitleData(const std::string& key, const std::string& value) {
  service.Publish({.titleData = {{key, value}}}, service::Service::Publisher::Operator);
}

Json LocalService::Expect(const service::Response& response) {
  if (response.status != 200) throw std::runtime_error("The service refused: " + response.body);
  return Json::Parse(response.body);
}

}  // namespace tovake
