#include "platform/data/asset_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tovake {
namespace {

// A file's text as written is let go once it is expanded, unless others extend it; a file that comes to be extended
// only later is read again, and every document stays as it was.
TEST(AssetFolder, ExtendsAFileWhoseOwnDocumentWasMadeFirst) {
  AssetFolder folder("a folder that is not there");
  folder.Add("base.yaml", "speed: 1\nname: base");
  folder.Add("middle.yaml", "extends: base\nspeed: 2");
  folder.Add("top.yaml", "extends: middle\nname: top");

  const Node* middle = folder.FindDocument("middle");
  ASSERT_NE(middle, nullptr);
  const Node* top = folder.FindDocument("top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Find("speed")->Scalar(), "2");
  EXPECT_EQ(top->Find("name")->Scalar(), "top");
  EXPECT_EQ(folder.FindDocument("middle"), middle);
  EXPECT_EQ(middle->Find("name")->Scalar(), "base");
  EXPECT_EQ(folder.FindSource("middle")->Find("extends")->Scalar(), "base");
}

}  // namespace
}  // namespace tovake
