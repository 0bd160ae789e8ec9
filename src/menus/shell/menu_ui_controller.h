#pragma once

#include "framework/ui/ui_controller.h"

namespace tovake::MainMenu {

// The base of the menu's panels. Each sits on its own main object, so enabled means open.
class MenuUIController : public UIController {};

}  // namespace tovake::MainMenu
