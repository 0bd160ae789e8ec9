/*
 * Tests a store of secrets by having this test program start itself again. The two tests at the
 * end run a child process under a chosen D-Bus session, and the child runs one of the disabled
 * cases. The outcome of the case comes back as the exit status of the command, which has to be 0.
 */
#include "platform/desktop/device/keyring.h"

#include <cstdlib>

#include "platform/files/files.h"
#include "support/engine/test_app.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

// Answers arrive through the callback, so this polls until it has run. An empty string ends the
// wait too, because the loop looks at the optional and not at the text.
std::string ReadNow(Keyring& keyring, const std::string& name) {
  std::optional<std::string> secret;
  keyring.Read(name, [&](std::string read) { secret = std::move(read); });
  for (; !secret; keyring.Poll()) std::this_thread::yield();
  return *secret;
}

// The bus is chosen once for each process, so each case runs in a process of its own, started by a test below.
using KeyringCase = EngineTest;

TEST_F(KeyringCase, DISABLED_Present) {
  // The writer is a temporary that is gone by the end of this line, so the reads below go through
  // other objects.
  Keyring("ann").Write("SavedPassword", "hunter2");
  Keyring ann("ann"), bob("bob");
  EXPECT_EQ(ReadNow(ann, "SavedPassword"), "hunter2");
  EXPECT_EQ(ReadNow(bob, "SavedPassword"), "");
  ann.Delete("SavedPassword");
  EXPECT_EQ(ReadNow(ann, "SavedPassword"), "");
}

TEST_F(KeyringCase, DISABLED_Absent) {
  Keyring keyring("ann");
  keyring.Write("SavedPassword", "hunter2");
  EXPECT_EQ(ReadNow(keyring, "SavedPassword"), "");
  EXPECT_TRUE(app.HasLogged("No keyring"));
  EXPECT_FALSE(app.HasLogged("hunter2"));
}

std::string CommandFor(std::string_view name) {
  return fmt::format(
      "'{}/platform_desktop_tests' --gtest_also_run_disabled_tests --gtest_filter=KeyringCase.DISABLED_{}",
      ProgramFolder(), name);
}

TEST(Keyring, KeepsEachProfilesSecretsAcrossRuns) {
  const TemporaryFolder home;
  const std::string script = home.path + "/session";
  // The daemon has to be on the same bus as the case, so both run in one script inside the
  // session. A script ends with the status of its last command, here that of the case.
  ASSERT_TRUE(WriteFileAtomically(
      script, "printf secret | gnome-keyring-daemon --unlock --components=secrets\n" + CommandFor("Present")));
  const std::string command =
      fmt::format("HOME='{0}' XDG_DATA_HOME='{0}' XDG_RUNTIME_DIR='{0}' dbus-run-session sh '{1}'", home.path, script);
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(Keyring, WithoutOneReadsAreEmptyAndNothingBlocks) {
  EXPECT_EQ(std::system(("DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere " + CommandFor("Absent")).c_str()), 0);
}

}  // namespace
}  // namespace tovake
