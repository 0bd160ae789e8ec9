#pragma once

#include "platform/desktop/device/keyring.h"
#include "platform/device/device.h"
#include "platform/scene/object.h"

namespace tovake {

// The clipboard and the browser through SDL, and secrets through the keyring.
class DesktopServices : public DeviceServices, public Object {
 public:
  // Opens the player's profile in the running Application and provides these services to it.
  static void Install();

  explicit DesktopServices(const std::string& profileFolder);

  std::string GetClipboard() override;
  void SetClipboard(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;

  void ReadSecret(const std::string& name, std::function<void(std::string)> done) override {
    keyring.Read(name, std::move(done));
  }
  void WriteSecret(const std::string& name, const std::string& secret) override { keyring.Write(name, secret); }
  void DeleteSecret(const std::string& name) override { keyring.Delete(name); }

 private:
  Keyring keyring;
};

}  // namespace tovake
