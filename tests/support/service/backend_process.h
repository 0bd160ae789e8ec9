#pragma once

#include <cstdint>
#include <optional>

#include "service/child_process.h"
#include "support/temporary_folder.h"

namespace tovake {

// The real tovake-backend, with a database and a loopback port of its own. It starts no match servers unless told to.
class BackendProcess {
 public:
  explicit BackendProcess(std::map<std::string, std::string> changedSettings = {});

  // Returns once it listens. Also starts it again after it has ended.
  void Start();
  // Runs `tovake-backend load` on this service's database, and gives the exit code.
  int Load(const std::string& contents);

  TemporaryFolder folder;
  uint16_t port;
  std::string url;
  std::map<std::string, std::string> settings;
  std::string logPath;  // where its standard error goes, from the next start; ours when empty
  std::optional<service::ChildProcess> process;
};

// A connected socket, or -1.
int ConnectToLoopback(uint16_t port);

}  // namespace tovake
