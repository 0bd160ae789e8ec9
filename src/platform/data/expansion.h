#pragma once

#include "platform/data/node.h"

namespace tovake {

class AssetFolder;

// Works out a file's `extends`, `params`, `with`, `$name`, `key+` and `remove`, leaving a plain tree in which every
// node still knows the file and line that it came from. Throws DataError.
Node Expand(const Node& source, AssetFolder& folder);

}  // namespace tovake
