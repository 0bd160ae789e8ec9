#pragma once

#include <map>
#include <string>
#include <vector>

namespace tovake::service {

// A program that runs no longer than this object, nor than the thread that started it, unless it is let go.
class ChildProcess {
 public:
  // The child gets our environment with `changes` applied; an empty value removes a variable. One that may be let go
  // outlives a parent that dies.
  ChildProcess(const std::vector<std::string>& command, const std::map<std::string, std::string>& changes,
               bool mayBeLetGo = false);
  ChildProcess(const ChildProcess&) = delete;
  // Asks it to stop, and kills it if it takes too long.
  ~ChildProcess();

  int Id() const { return id; }
  bool IsRunning();
  void Signal(int signal);
  // Its exit code, or 128 plus the signal that ended it.
  int Wait();
  // Leaves it running after this object; the system reaps it.
  void LetGo() { hasEnded = true; }

 private:
  int id = 0;
  bool hasEnded = false;
  int status = 0;
};

}  // namespace tovake::service
