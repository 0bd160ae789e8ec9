// What the machine offers besides a screen and sound. With nothing plugged in, as on a server or in a test, all of it
// is kept in memory.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tovake {

class Object;

// The operating system's side of Device, provided by the desktop.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  virtual std::string GetClipboard() = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual bool OpenUrl(const std::string& url) = 0;

  // The protected store may stop to ask the player for a password, so these return at once and act in call order.
  // `done` runs on the main thread, with an empty text when there is no such secret.
  virtual void ReadSecret(const std::string& name, std::function<void(std::string)> done) = 0;
  virtual void WriteSecret(const std::string& name, const std::string& secret) = 0;
  virtual void DeleteSecret(const std::string& name) = 0;
};

// Reached as App().Get<Device>().
class Device {
 public:
  // Keeps the preferences and the device id in `folder` from now on.
  void OpenProfile(const std::string& folder);

  // 128 random bits in hexadecimal. It signs the player in, so it is as secret as a password.
  const std::string& UniqueId();

  std::string GetClipboard() const;
  void SetClipboard(const std::string& text);

  // Hands the address to the program registered for its scheme. False when that fails.
  bool OpenUrl(const std::string& url);

  // Secrets go to the system's protected store and never to a plain file; without such a store they last for the run.
  // `done` gets an empty text for a missing secret. It may run inside the call, and is dropped with `owner`.
  void ReadSecret(const std::string& name, Object& owner, std::function<void(const std::string&)> done);
  void WriteSecret(const std::string& name, const std::string& secret);
  void DeleteSecret(const std::string& name);

  std::vector<std::string> openedUrls;

 private:
  std::string uniqueId;
  std::string clipboard;
  std::map<std::string, std::string> secrets;
};

// TOVAKE_PROFILE, or else "tovake" in the user's data folder.
std::string ProfileFolder();

}  // namespace tovake
