/*
 * Checks the file helpers on a temporary folder: bytes come back exactly as written, and failure
 * shows as an empty or false result.
 */
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace tovake {
namespace {

TEST(Files, WritesReplaceAndLeaveNothingBehind) {
  const TemporaryFolder folder;
  // The length is given because the text holds a zero byte, at which the string would otherwise
  // end.
  const std::string binary("a\0b", 3);
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/z", "a longer first version"));
  // Shorter than the text it replaces, so leftover bytes would show.
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/z", binary));
  ASSERT_TRUE(WriteFileAtomically(folder.path + "/new/secret", "s", true));
  EXPECT_FALSE(WriteFileAtomically(folder.path + "/new", "a folder is in the way"));

  EXPECT_EQ(ReadFile(folder.path + "/z"), binary);
  // The list is compared whole, so a temporary file left by any of the writes, even the failed
  // one, would show up here.
  EXPECT_EQ(ListFiles(folder.path), (std::vector<std::string>{"new/secret", "z"}));
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(folder.path + "/new/secret").permissions(), perms::owner_read | perms::owner_write);
}

TEST(Files, FoldersAndMissingFilesDoNotRead) {
  const TemporaryFolder folder;
  EXPECT_FALSE(ReadFile(folder.path));
  EXPECT_FALSE(ReadFile(folder.path + "/missing"));
  EXPECT_FALSE(FileExists(folder.path));
  EXPECT_TRUE(ListFiles(folder.path + "/missing").empty());
}

}  // namespace
}  // namespace tovake
