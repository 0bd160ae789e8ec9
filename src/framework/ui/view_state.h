#pragma once

#include "platform/data/named_enum.h"

namespace tovake {

// Where a panel or view stands between hidden and shown.
NAMED_ENUM(ViewState, Ready, Closed, TransitioningReady, TransitioningClosed);

}  // namespace tovake
