#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/net/session_directory.h"

namespace tovake {

// Stands in for the service's session directory among the peers of one process.
class SimulatedDirectory {
 public:
  // The directory as that player sees it. It must not outlive this object.
  std::shared_ptr<SessionDirectory> For(std::string playerId);
  // Gives the answers that are waiting.
  void Answer();

  std::map<std::string, SessionDirectory::Request> hosts;
  bool forgetsTokens = false;

 private:
  class View;

  std::vector<std::function<void()>> answers;
  std::vector<std::string> tokens;  // each is its player's id
};

}  // namespace tovake
