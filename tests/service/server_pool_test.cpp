/*
 * Runs a real pool with a shell script as its server program. Each script leaves an empty file
 * named after its process id, port and key, and the test learns from those names what was started.
 * It refills once with nobody busy and once with the first two busy, then destroys the pool and
 * checks which processes remain.
 */
#include "service/server_pool.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "platform/files/files.h"
#include "platform/text/strings.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

// Those playing a match are left to finish it when the pool goes, as when the service stops.
TEST(ServerPool, ReplacesBusyServersOnPortsOfTheirOwnAndStopsThoseStandingBy) {
  const TemporaryFolder folder;
  const std::string program = folder.path + "/server";
  const std::string notes = folder.path + "/started";
  // exec keeps the shell's process id, so the id in the note is also that of the sleeping process.
  ASSERT_TRUE(WriteFileAtomically(program, "#!/bin/sh\nmkdir -p " + notes + "; : > " + notes +
                                               "/$$-$TOVAKE_PORT-$TOVAKE_SERVER_KEY; exec sleep 60\n"));
  chmod(program.c_str(), S_IRWXU);
  const auto started = [&](size_t count) {
    for (int wait = 0; wait < 2000 && ListFiles(notes).size() < count; ++wait) usleep(5000);
    std::map<int, std::string> portsByProcess;
    for (const std::string& note : ListFiles(notes)) {
      const std::vector<std::string> parts = Split(note, '-');
      EXPECT_EQ(parts.at(2), "key");
      portsByProcess[std::stoi(parts[0])] = parts[1];
    }
    return portsByProcess;
  };

  std::optional<service::ServerPool> pool;
  pool.emplace(service::ServerPoolOptions{.program = program, .key = "key", .standingBy = 2, .maximum = 3});
  pool->Refill({}, 0);
  const auto first = started(2);
  const std::set<int> busy{first.begin()->first, first.rbegin()->first};
  // Two busy and two standing by would make four, so the maximum of 3 allows one more.
  pool->Refill(busy, 0);
  const auto all = started(3);
  pool.reset();

  std::set<std::string> ports;
  for (const auto& [process, port] : all) {
    ports.insert(port);
    // Signal 0 only asks whether the process exists. One that has ended but was not reaped still
    // counts, so the pool must have reaped those it stopped.
    EXPECT_EQ(kill(process, 0) == 0, busy.contains(process)) << process;
  }
  EXPECT_EQ(ports.size(), 3u);
  for (const int process : busy) {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }
}

}  // namespace
}  // namespace tovake
