/*
 * Turns players and shutdown reasons into short texts.
 */
#include "platform/net/session_types.h"

namespace tovake {

// The text shows one less than the stored value: 1 gives [Player:0], and 0 gives [Player:None].
std::string PlayerRef::ToString() const { return "[Player:" + (IsNone() ? "None" : std::to_string(PlayerId())) + "]"; }

std::string_view ToString(ShutdownReason reason) {
  switch (reason) {
    case ShutdownReason::Ok: return "Ok";
    // Leaves the switch for the last return, which also catches a value outside the enumeration;
    // without a default, compilers can warn of a forgotten enumerator.
    case ShutdownReason::Error: break;
    case ShutdownReason::GameNotFound: return "GameNotFound";
    case ShutdownReason::GameIdAlreadyExists: return "GameIdAlreadyExists";
    case ShutdownReason::GameClosed: return "GameClosed";
    case ShutdownReason::GameIsFull: return "GameIsFull";
    case ShutdownReason::InvalidAuthentication: return "InvalidAuthentication";
    case ShutdownReason::IncompatibleVersion: return "IncompatibleVersion";
    case ShutdownReason::ConnectionRefused: return "ConnectionRefused";
    case ShutdownReason::ConnectionTimeout: return "ConnectionTimeout";
    case ShutdownReason::DirectoryUnavailable: return "DirectoryUnavailable";
    case ShutdownReason::PortInUse: return "PortInUse";
    case ShutdownReason::HostClosed: return "HostClosed";
  }
  return "Error";
}

}  // namespace tovake
