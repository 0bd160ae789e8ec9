#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tovake {

// Turns a session's name into a place to connect to, and vouches for those who come. The backend service provides
// one through `App().Provide<SessionDirectory>()`. Each callback runs once, on the main thread, in a later frame.
class SessionDirectory {
 public:
  struct Request {
    std::string name;
    bool mayHost = false;  // take the name if nobody holds it
    bool mayJoin = false;  // join whoever holds it
    // Where and who this peer is, should it become the host. The directory passes them on to joiners as they are.
    std::string address;  // empty: the address that the request came from
    uint16_t port = 0;
    std::string hostKey;  // a public key, 64 hexadecimal digits
  };

  enum class Outcome {
    Host,         // the name is ours until `Release`; the directory keeps the entry alive meanwhile
    Join,         // connect as the answer says
    NotFound,     // nobody holds the name, and we may not take it
    NameTaken,    // somebody holds it, and we may not join
    NotAllowed,   // not signed in, or not a member of that match
    Unavailable,  // the directory did not answer
  };

  struct Answer {
    Outcome outcome = Outcome::Unavailable;
    std::string address;
    uint16_t port = 0;
    std::string hostKey;
    std::string joinToken;  // opaque, unguessable, at most 256 bytes, good for one use within a short time
  };

  virtual ~SessionDirectory() = default;

  virtual void Enter(const Request& request, std::function<void(const Answer&)> done) = 0;
  // For the host of `name`: uses a token up, and gives the id of the player it was issued to; none for a bad token.
  virtual void Redeem(const std::string& name, const std::string& joinToken,
                      std::function<void(std::optional<std::string> playerId)> done) = 0;
  virtual void Release(const std::string& name) = 0;
};

}  // namespace tovake
