#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _GCancellable;

namespace tovake {

// The desktop's protected store of secrets. A locked keyring blocks on its prompt, so every call is queued for a worker
// thread. With no keyring, writes are lost and reads give an empty text.
class Keyring {
 public:
  // Secrets of different profiles never meet.
  explicit Keyring(std::string profile);
  // Gives queued writes a moment to finish, then abandons them.
  ~Keyring();

  void Read(std::string name, std::function<void(std::string)> done);
  void Write(std::string name, std::string secret);
  void Delete(std::string name);

  // Delivers finished reads and logs failures. Call each frame.
  void Poll();

 private:
  struct Request {
    enum class Kind { Read, Write, Delete } kind;
    std::string name;
    std::string secret;
    std::function<void(std::string)> done;
    std::string error;
  };

  void Enqueue(Request request);
  void Work();
  void Perform(Request& request) const;

  const std::string profile;
  _GCancellable* const cancellable;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Request> pending;  // the front one is being performed
  std::vector<Request> finished;
  bool stopping = false;
  std::thread worker;
};

}  // namespace tovake
