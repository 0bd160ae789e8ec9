/*
 * Draws random bot names from a sheet that is read on the first request and then kept in memory.
 */
#include "session/players/bot_names.h"

#include "framework/core/helpers/collections.h"
#include "platform/data/asset_folder.h"
#include "platform/files/files.h"
#include "platform/text/strings.h"

namespace tovake::BotNames {
namespace {

AppLocal<std::vector<std::string>> botNameList;

std::string FullFilePath() { return AssetsFolder() + "/" + RelativeFilePath; }

void Initialize() {
  const std::optional<std::string> sheet = App().settings.assets->Read(RelativeFilePath);
  if (!sheet) return LogInfo("Sheet not found. File Path: {}", FullFilePath());
  const std::vector<std::string> lines = Split(*sheet, '\n');
  // Starts at 1 to pass over the heading row. Only the first column counts, trimmed: a line "Max
  // ,7" gives "Max", and blank lines give no name.
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!IsBlank(lines[i])) botNameList->emplace_back(Trim(Split(lines[i], ',').front()));
  }
  LogInfo("Loaded bot names count: {}", botNameList->size());
}

}  // namespace

std::string GetBotName() {
  if (botNameList->empty()) Initialize();
  return IListExtension::RandomOne(*botNameList);
}

}  // namespace tovake::BotNames
