// The dedicated match server.
#include "platform/device/device.h"
#include "platform/online/hosting_agent.h"
#include "platform/scene/headless_run.h"

// Runs the three listed scenes headless, after pointing the hosting agent's match reports at a
// folder under the profile folder.
int main() {
  return tovake::RunHeadless(
      tovake::ApplicationSettings::ForThisMachine({"server", "empty", "match"}), [](tovake::Application& app) {
        app.Get<tovake::HostingAgent>().KeepReportsIn(tovake::ProfileFolder() + "/match-reports");
      });
}
