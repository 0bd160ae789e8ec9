#pragma once

#include <functional>
#include <string>

#include "platform/data/node.h"

namespace tovake {

class GameObject;

// Builds the objects of a scene or template outside the scene, where no hook runs. `onAssembled` is called when every
// object and component exists and no field has been read. Throws DataError, and then leaves nothing behind.
GameObject& BuildTree(const Node& document, std::string name, const std::function<void(GameObject&)>& onAssembled = {});

}  // namespace tovake
