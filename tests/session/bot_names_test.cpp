/*
 * Checks how the file of bot names is read, by drawing names from it.
 */
#include "session/players/bot_names.h"

#include <set>

#include "support/engine/test_app.h"

namespace tovake {
namespace {

using BotNamesTest = EngineTest;

TEST_F(BotNamesTest, TakesTheTrimmedFirstFieldOfEachLineBelowTheHeader) {
  app.AddFile(BotNames::RelativeFilePath, "Name,Note\r\n Ada ,likes gems\r\n   \r\nBo\r\n");
  std::set<std::string> names;
  // Many draws into a set gather both names, whatever order they come in.
  for (int i = 0; i < 50; ++i) names.insert(BotNames::GetBotName());
  EXPECT_THAT(names, testing::ElementsAre("Ada", "Bo"));
}

}  // namespace
}  // namespace tovake
