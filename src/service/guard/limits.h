// Every limit that keeps one caller from taking others' share, and every bound on what one request or one player may
// hold, in one place. docs/service.md states each of them, and what a refused caller is told. None is met in honest
// play: each is several times what a player, or a family behind one router, does.
#pragma once

#include <cstddef>

#include "service/guard/allowances.h"

namespace tovake::service {

// Times are milliseconds.
inline constexpr int64_t kSecond = 1000;
inline constexpr int64_t kMinute = 60 * kSecond;
inline constexpr int64_t kHour = 60 * kMinute;

}  // namespace tovake::service

namespace tovake::service::limits {

// --- Connections and requests -------------------------------------------------------------------------------------

// Every player holds a connection, and a carrier's whole town may share one address.
inline constexpr unsigned kConnections = 30000;
inline constexpr unsigned kConnectionsPerAddress = 512;
// Once this share of all connections is open, the oldest that have not sent a whole request are closed, and each
// address may open no more than kPressedConnectionsPerAddress; the rest is room for players who come meanwhile.
inline constexpr double kPressureShare = 0.75;
inline constexpr double kRelievedShare = 0.6;
inline constexpr unsigned kPressedConnectionsPerAddress = 16;
// From a request's first line to its last byte, however steadily it is dribbled; and idle between two requests.
inline constexpr unsigned kRequestSeconds = 10;
inline constexpr unsigned kIdleSeconds = 30;
// Answering a request that has fully arrived: an operation may wait its turn, and its sender read slowly.
inline constexpr int64_t kAnswerDeadline = 60 * kSecond;
inline constexpr size_t kHeaderBytes = 8 * 1024;
inline constexpr size_t kBodyBytes = 128 * 1024;
// A body that is too large is read on this far, so that its sender gets to see the refusal.
inline constexpr size_t kDiscardedBytes = 8 * kBodyBytes;
// Hashing a password takes a core for a tenth of a second, so a few waiting from each address are plenty.
inline constexpr size_t kSlowWaitingPerAddress = 8;
inline constexpr size_t kSlowWaiting = 4096;
inline constexpr size_t kWaiting = kConnections;

// --- Accounts and signing in --------------------------------------------------------------------------------------

// A device makes one account when the game is first started, and reinstalling makes another; a school's or a cafe's
// whole room may start at once. Counted in the database, so that it holds across a fleet.
inline constexpr Allowance kNewAccountsPerAddress{"new accounts", 60, kMinute};

// Signing in with a password takes a tenth of a second of a core, so a network gets a few at a time.
inline constexpr Allowance kPasswordSignInsPerAddress{"password sign-ins", 20, 6 * kSecond};

// Binding an e-mail tells whether the address is in use, and is done once per account.
inline constexpr Allowance kBindingsPerAccount{"bindings by account", 5, 2 * kMinute};
inline constexpr Allowance kBindingsPerAddress{"bindings by address", 10, kMinute};

// Wrong passwords. From one address, an e-mail is refused for a while after a few. From everywhere together, the
// e-mail is slowed to one attempt an interval for the addresses that guessed it wrong in the last day. The addresses
// that signed in to it before are never slowed, nor is one that never guessed it wrong, such as its owner's new one;
// so a crowd of guessers gets one more guess for each address that it brings, once a day, beside the slowed ones.
inline constexpr int kFailuresPerAddress = 5;
inline constexpr int64_t kFailureMemory = 5 * kMinute;
inline constexpr int kFailuresBeforeSlowing = 20;
inline constexpr int64_t kSlowedInterval = 5 * kSecond;
inline constexpr int64_t kGuesserMemory = 24 * kHour;
inline constexpr int64_t kTrustedAddressMemory = 30LL * 24 * kHour;

inline constexpr int64_t kTicketLifetime = 30 * 24 * kHour;

// --- Rooms and matches --------------------------------------------------------------------------------------------

// A room's code has six digits, and a player who is told one joins in a handful of tries. Hosting counts too, since
// it tells that nobody holds the code.
inline constexpr Allowance kRoomEntriesPerAccount{"rooms by account", 20, 6 * kSecond};
inline constexpr Allowance kRoomEntriesPerAddress{"rooms by address", 60, 2 * kSecond};

// A player who was matched and never reached the match server may not search again for a while, and neither may the
// other accounts of the address that it searched from, so that fresh accounts do not start the count again.
inline constexpr int64_t kNoShowPenalty = 3 * kMinute;
inline constexpr int kNoShowsPerAddress = 4;  // more than a whole party that lost its network at once
inline constexpr int64_t kNoShowMemory = 10 * kMinute;
// The players of one address who search at once, or have been matched and are on their way to the server: two whole
// matches behind one router. More would let a burst of fresh accounts from a few networks take every server while it
// waits for them, before any is blamed for staying away. A carrier that puts a whole town behind one address holds
// its players to this too.
inline constexpr int64_t kSearchesPerAddress = 12;

// --- Players' data ------------------------------------------------------------------------------------------------

// What the game stores of a player is a few counters, the hero choices and a battle log of five matches: a few KiB.
inline constexpr size_t kDataKeyBytes = 64;
inline constexpr size_t kDataValueBytes = 32 * 1024;
inline constexpr int kDataKeys = 64;
// All the keys and values of one player, with room to spare above the largest battle log the game writes.
inline constexpr int64_t kDataBytesPerPlayer = 256 * 1024;
// What the players of one address add to their data, in KiB: 8 MiB at once, and then a quarter of a MiB a minute, so
// that one address adds at most a few tens of MiB in its first hour, and a crowd of new accounts cannot fill the disk
// that every player writes to. Counted in the database.
inline constexpr Allowance kStoredKiBPerAddress{"stored KiB", 8 * 1024, 234};

// --- Friends, mail and lobbies ------------------------------------------------------------------------------------

inline constexpr int kFriends = 200;
inline constexpr int kFriendRequestsWaiting = 100;
// What one sender may have waiting at one player.
inline constexpr int kRequestsWaitingPerAddress = 5;

inline constexpr int kMailboxSize = 64;
inline constexpr int kMailWaitingPerSender = 16;
inline constexpr size_t kMailReceivers = 8;
inline constexpr size_t kMailTypeBytes = 8;
// With the mailbox's size, this keeps a full mailbox below the largest result, however it is escaped.
inline constexpr size_t kMailContentBytes = 1024;
// How long former teammates may still write to each other: long enough for a match and the way back to the menu.
inline constexpr int64_t kTeammateMemory = 60 * kMinute;

inline constexpr int kLobbyPlayers = 32;
inline constexpr int kLobbyGuests = 64;
inline constexpr int kLobbySearchResults = 50;
inline constexpr size_t kLobbyDataBytes = 4096;

}  // namespace tovake::service::limits
