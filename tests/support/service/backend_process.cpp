/*
 * Runs tovake-backend as a child process, with a port and database chosen once in the constructor.
 * Start and Load pass on the same settings, so a restart finds the earlier data and a load reaches
 * the same database.
 */
#include "support/service/backend_process.h"

#include <netinet/in.h>
#include <unistd.h>

#include "platform/files/files.h"

namespace tovake {
namespace {

sockaddr_in Loopback(uint16_t port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

// Binding to port 0 makes the system pick a port, which getsockname reads back. The probe is
// closed so that the backend can bind it.
uint16_t FindFreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0) throw std::runtime_error("No port is free");
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

std::string Program() { return ProgramFolder() + "/tovake-backend"; }

}  // namespace

int ConnectToLoopback(uint16_t port) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return connection;
  close(connection);
  return -1;
}

BackendProcess::BackendProcess(std::map<std::string, std::string> changedSettings)
    : port(FindFreePort()), url("http://127.0.0.1:" + std::to_string(port)), settings(std::move(changedSettings)) {
  // insert keeps keys that are already present, so the caller's settings win over these.
  settings.insert({{"TOVAKE_LISTEN", "127.0.0.1:" + std::to_string(port)},
                   {"TOVAKE_DATABASE", folder.path + "/service.db"},
                   {"TOVAKE_STANDBY_SERVERS", "0"}});
}

void BackendProcess::Start() {
  if (logPath.empty()) {
    process.emplace(std::vector{Program()}, settings);
  } else {
    // Program and log path arrive as $0 and $1, so the shell does not parse them as code. exec
    // replaces the shell, which makes the child the backend itself.
    process.emplace(std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>>\"$1\"", Program(), logPath}, settings);
  }
  // 6000 pauses of 5 ms allow about 30 seconds; a child that exits ends the wait early.
  for (int wait = 0; wait < 6000 && process->IsRunning(); ++wait) {
    if (const int connection = ConnectToLoopback(port); connection >= 0) {
      close(connection);
      return;
    }
    usleep(5000);
  }
  throw std::runtime_error("tovake-backend did not start");
}

int BackendProcess::Load(const std::string& contents) {
  const std::string file = folder.path + "/load.yaml";
  if (!WriteFileAtomically(file, contents)) throw std::runtime_error("Cannot write " + file);
  return service::ChildProcess({Program(), "load", file}, settings).Wait();
}

}  // namespace tovake
