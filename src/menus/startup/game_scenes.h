#pragma once

#include <string>
#include <vector>

namespace tovake {

// The player's game, by build index.
inline std::vector<std::string> GameScenes(const std::string& menu = "menu") {
  return {"startup", menu, "match", "tutorial", "private_room"};
}

}  // namespace tovake
