#pragma once

#include <string>

namespace tovake::BotNames {

inline constexpr const char* RelativeFilePath = "BotNamesSheet.csv";

// Drawn from the sheet's first column; empty when the sheet has none.
std::string GetBotName();

}  // namespace tovake::BotNames
