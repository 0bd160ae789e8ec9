// Every limit that keeps one caller from taking others' share, in one place. docs/service.md states each of them, and
// what a refused caller is told. None is met in honest play: each is several times what a player, or a family behind
// one router, does.
#pragma once

#include "service/guard/allowances.h"

namespace tovake::service::limits {

inline constexpr int64_t kSecondMs = 1000;
inline constexpr int64_t kMinuteMs = 60 * kSecondMs;

// A device makes one account when the game is first started, and reinstalling makes another; a school's or a cafe's
// whole room may start at once.
inline constexpr Allowance kNewAccountsPerAddress{"new accounts", 60, kMinuteMs};

// Signing in with a password takes a tenth of a second of a core, so a network gets a few at a time.
inline constexpr Allowance kPasswordSignInsPerAddress{"password sign-ins", 20, 6 * kSecondMs};

// Binding an e-mail tells whether the address is in use, and is done once per account.
inline constexpr Allowance kBindingsPerAccount{"bindings by account", 5, 2 * kMinuteMs};
inline constexpr Allowance kBindingsPerAddress{"bindings by address", 10, kMinuteMs};

// A room's code has six digits, and a player who is told one joins in a handful of tries. Hosting counts too, since
// it tells that nobody holds the code.
inline constexpr Allowance kRoomEntriesPerAccount{"rooms by account", 20, 6 * kSecondMs};
inline constexpr Allowance kRoomEntriesPerAddress{"rooms by address", 60, 2 * kSecondMs};

// Wrong passwords: from one address, an e-mail is refused for a while after a few; from everywhere together, the
// e-mail is slowed down but stays open to the addresses that have signed in to it before.
inline constexpr int kFailuresPerAddress = 5;
inline constexpr int64_t kFailureMemory = 5 * kMinuteMs;
inline constexpr int kFailuresBeforeSlowing = 20;
inline constexpr int64_t kSlowedInterval = 5 * kSecondMs;
inline constexpr int64_t kTrustedAddressMemory = 30LL * 24 * 60 * kMinuteMs;

// A player who was matched and never reached the match server may not search again for a while.
inline constexpr int64_t kNoShowPenalty = 3 * kMinuteMs;

// What one sender may have waiting at one player.
inline constexpr int kRequestsWaitingPerAddress = 5;
inline constexpr int kMailWaitingPerSender = 16;
// How long former teammates may still write to each other: long enough for a match and the way back to the menu.
inline constexpr int64_t kTeammateMemory = 60 * kMinuteMs;

}  // namespace tovake::service::limits
