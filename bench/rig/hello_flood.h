// An attack on a host's handshake, on loopback only: hellos from many ports of one address or of many, each said again
// with the cookie that the port was given, as an attacker that receives at its addresses can, and junk.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/net/link/network.h"

namespace tovake {

class HelloFlood {
 public:
  struct Setup {
    uint8_t lastByteOfAddress = 66;  // of 127.0.0.x: keep it off the players' 127.0.0.1
    // More than one: the ports take turns among 127.0.66.1, 127.0.66.2 and on, then 127.0.67.1, 250 to each third byte.
    int addresses = 1;
    int ports = 600;
    double hellosPerSecond = 13000;
    double junkPerSecond = 26000;
  };

  struct Counts {
    uint64_t hellos = 0;
    uint64_t junk = 0;
    uint64_t cookies = 0;     // answers that let a port say hello again
    uint64_t challenges = 0;  // answers with a salt, that a join would bring back
  };

  // At the host on 127.0.0.1 and this port. Throws when it cannot open its sockets.
  HelloFlood(uint16_t hostPort, Setup setup);
  HelloFlood(const HelloFlood&) = delete;
  ~HelloFlood();

  // Sends all that is due by `now`, seconds on any steady clock; the first call starts the clock.
  void SendUntil(double now);

  const Counts& Sent() const { return counts; }

 private:
  void SendHello();
  void SendJunk();
  void TakeAnswers(size_t port);
  void CloseAll();

  Setup setup;
  sockaddr_in host{};
  std::vector<int> sockets;   // the last one sends the junk
  std::vector<Bytes> hellos;  // by port: the newest, with a cookie once the port has one
  Bytes firstHello;
  std::vector<uint8_t> noise;
  std::mt19937 random{66};
  size_t nextPort = 0;
  double start = -1;
  Counts counts;
};

}  // namespace tovake
