/*
 * Small helpers that answer questions about a runner, a prefab reference or a timer, with the
 * pointer versions taking null as "no".
 */
#pragma once

#include "platform/net/network_runner.h"
#include "platform/net/tick_timer.h"

namespace tovake::SessionExtensions {

// A single player counts as a host.
inline bool IsServerOrHost(const NetworkRunner* runner) { return runner && runner->IsServer(); }
inline bool IsServerOrHost(const NetworkRunner& runner) { return runner.IsServer(); }
// The null check comes first through IsServerOrHost. A server without a player of its own is not a
// host.
inline bool IsHost(const NetworkRunner* runner) { return IsServerOrHost(runner) && runner->IsPlayer(); }

inline bool HasValue(const UntypedRef& prefab) { return static_cast<bool>(prefab); }
inline bool HasRemainingTime(TickTimer timer, const NetworkRunner& runner) { return timer.RemainingTime(runner) > 0; }

}  // namespace tovake::SessionExtensions
