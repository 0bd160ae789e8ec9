/*
 * Keeps sessions in memory and answers requests about them later, when told to. Each player gets a
 * view of its own, and all views share one list of hosts, of tokens and of waiting answers.
 * Requests change the lists at once, but their callbacks run only in Answer.
 */
#include "platform/net/link/simulated_directory.h"

#include <utility>

namespace tovake {

class SimulatedDirectory::View final : public SessionDirectory {
 public:
  View(SimulatedDirectory& directory, std::string playerId) : directory(directory), playerId(std::move(playerId)) {}

  void Enter(const Request& request, std::function<void(const Answer&)> done) override {
    Answer answer{Outcome::NotFound};
    if (const auto host = directory.hosts.find(request.name); host != directory.hosts.end()) {
      answer = {request.mayJoin ? Outcome::Join : Outcome::NameTaken, "127.0.0.1", host->second.port,
                host->second.hostKey, playerId};
      if (!directory.forgetsTokens) directory.tokens.push_back(playerId);
    } else if (request.mayHost) {
      // The first to ask for a free name, if it may host, holds it until Release.
      directory.hosts[request.name] = request;
      answer.outcome = Outcome::Host;
    }
    directory.answers.push_back([=] { done(answer); });
  }

  void Redeem(const std::string&, const std::string& token,
              std::function<void(std::optional<std::string>)> done) override {
    // Erasing the token as it is looked up lets it be redeemed once.
    const bool isKnown = std::erase(directory.tokens, token) > 0;
    directory.answers.push_back([=] { done(isKnown ? std::optional(token) : std::nullopt); });
  }

  void Release(const std::string& name) override { directory.hosts.erase(name); }

 private:
  SimulatedDirectory& directory;
  std::string playerId;
};

std::shared_ptr<SessionDirectory> SimulatedDirectory::For(std::string playerId) {
  return std::make_shared<View>(*this, std::move(playerId));
}

void SimulatedDirectory::Answer() {
  // The queue is emptied first, so a callback that asks again waits for the next Answer and does
  // not change the list being walked.
  for (const auto& answer : std::exchange(answers, {})) answer();
}

}  // namespace tovake
