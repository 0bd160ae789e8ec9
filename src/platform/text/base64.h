#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tovake {

// The standard alphabet, with padding; white space is skipped. None for anything else.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace tovake
