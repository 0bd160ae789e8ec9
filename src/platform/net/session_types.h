// The small values that every part of the networking shares.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovake {

inline constexpr int kTickRate = 60;
inline constexpr float kTickDuration = 1.0f / kTickRate;

// A participant of a session. Joined players count from 1 and are never reused; 0 is nobody, as for a bot.
struct PlayerRef {
  int value = 0;

  bool IsNone() const { return value == 0; }
  // The number that texts show.
  int PlayerId() const { return value - 1; }
  std::string ToString() const;
  auto operator<=>(const PlayerRef&) const = default;
};

// Pairs a client's predicted copy with the object that the host spawns from the same template.
using PredictionKey = std::array<uint8_t, 4>;

// One tick's input of one player, packed.
using InputWords = std::array<int32_t, 6>;

enum class ShutdownReason : uint8_t {
  Ok,
  Error,
  GameNotFound,
  GameIdAlreadyExists,
  GameClosed,
  GameIsFull,
  InvalidAuthentication,
  IncompatibleVersion,
  ConnectionRefused,
  ConnectionTimeout,
  DirectoryUnavailable,
  PortInUse,
  HostClosed,
};

std::string_view ToString(ShutdownReason reason);

}  // namespace tovake
