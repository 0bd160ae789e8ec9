#pragma once

#include "platform/net/session_directory.h"
#include "platform/scene/timers.h"

namespace tovake {

// The service's session directory. The ServiceClient provides it as soon as a player or a server has signed in.
class ServiceDirectory final : public Object, public SessionDirectory {
 public:
  void Enter(const Request& request, std::function<void(const Answer&)> done) override;
  void Redeem(const std::string& name, const std::string& joinToken,
              std::function<void(std::optional<std::string> playerId)> done) override;
  void Release(const std::string& name) override;

 private:
  void ScheduleKeepAlive();

  std::string hostedName;
  TimerHandle keepAlive;
};

}  // namespace tovake
