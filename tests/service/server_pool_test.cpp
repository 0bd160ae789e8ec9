#include "service/server_pool.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "platform/files/files.h"
#include "platform/text/strings.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

TEST(ServerPool, ReplacesBusyServersOnPortsOfTheirOwnAndStopsThemAll) {
  const TemporaryFolder folder;
  const std::string program = folder.path + "/server";
  const std::string notes = folder.path + "/started";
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
  pool->Refill({first.begin()->first, first.rbegin()->first}, 0);
  const auto all = started(3);
  pool.reset();

  std::set<std::string> ports;
  for (const auto& [process, port] : all) {
    ports.insert(port);
    EXPECT_NE(kill(process, 0), 0);
  }
  EXPECT_EQ(ports.size(), 3u);
}

}  // namespace
}  // namespace tovake
