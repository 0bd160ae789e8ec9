#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovake::CsvParser {

inline constexpr char CommaCharacter = ',';
inline constexpr char QuoteCharacter = '"';

using Row = std::vector<std::string>;

// Any text gives rows. A blank line is a row with no cells, and a line break inside quotes is stored as CR LF.
std::vector<Row> Parse(std::string_view text);

}  // namespace tovake::CsvParser
