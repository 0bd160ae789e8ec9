/*
 * Keeps the device id, clipboard, opened addresses and secrets in memory, and passes clipboard,
 * address and secret calls on to DeviceServices when one is provided. The id comes from the
 * profile folder if OpenProfile was called, or else is made on first use.
 */
#include "platform/device/device.h"

#include <sodium.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/device/preferences.h"
#include "platform/files/files.h"
#include "platform/scene/application.h"
#include "platform/text/strings.h"

namespace tovake {
namespace {

constexpr size_t kIdBytes = 16;

std::string NewId() {
  // Starting sodium again is harmless, so each new id may do it.
  if (sodium_init() < 0) throw std::runtime_error("There is no source of random numbers.");
  unsigned char bytes[kIdBytes];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits for each byte and the closing null: 33 characters for 16 bytes.
  char text[2 * kIdBytes + 1];
  return sodium_bin2hex(text, sizeof text, bytes, sizeof bytes);
}

// Accepts just what NewId writes, 32 lowercase digits; capitals are refused.
bool IsId(std::string_view text) {
  return text.size() == 2 * kIdBytes && text.find_first_not_of("0123456789abcdef") == text.npos;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

void Device::OpenProfile(const std::string& folder) {
  App().Get<Preferences>().Open(folder + "/preferences.json");

  const std::string idPath = folder + "/device-id";
  // A missing file reads as empty text, which is no id, so a first run goes on to make and save
  // one.
  uniqueId = Trim(ReadFile(idPath).value_or(""));
  if (IsId(uniqueId)) return;
  uniqueId = NewId();
  // A damaged file may be all that leads back to an account, so it is left for the player to mend.
  if (FileExists(idPath)) {
    LogError("{} holds no device id. Using a new one for this run; delete the file to keep one.", idPath);
  } else if (!WriteFileAtomically(idPath, uniqueId, true)) {
    LogError("Cannot save the device id to {}. This run's progress will be lost.", idPath);
  }
}

const std::string& Device::UniqueId() {
  // Without a profile the id lasts for this run, the same on each call.
  if (uniqueId.empty()) uniqueId = NewId();
  return uniqueId;
}

std::string Device::GetClipboard() const {
  DeviceServices* services = App().Find<DeviceServices>();
  return services ? services->GetClipboard() : clipboard;
}

void Device::SetClipboard(const std::string& text) {
  clipboard = text;
  if (DeviceServices* services = App().Find<DeviceServices>()) services->SetClipboard(text);
}

bool Device::OpenUrl(const std::string& url) {
  DeviceServices* services = App().Find<DeviceServices>();
  // With no services the address counts as opened and is recorded; a refused one is not.
  if (services && !services->OpenUrl(url)) return false;
  openedUrls.push_back(url);
  return true;
}

void Device::ReadSecret(const std::string& name, Object& owner, std::function<void(const std::string&)> done) {
  // Secrets written or deleted in this run are answered from memory, inside the call. `done` gets
  // a copy, since it may itself change the stored entry.
  if (const auto known = secrets.find(name); known != secrets.end()) return done(std::string(known->second));
  DeviceServices* services = App().Find<DeviceServices>();
  if (!services) return done("");
  services->ReadSecret(name, [owner = Owner(owner), done = std::move(done)](const std::string& secret) {
    if (owner.IsAlive()) Guarded(owner.GetObject(), [&] { done(secret); });
  });
}

void Device::WriteSecret(const std::string& name, const std::string& secret) {
  // Remembered first, so a read straight after sees the new secret even while the store is still
  // busy.
  secrets[name] = secret;
  if (DeviceServices* services = App().Find<DeviceServices>()) services->WriteSecret(name, secret);
}

void Device::DeleteSecret(const std::string& name) {
  // The entry stays, emptied, so later reads report the secret as missing without asking the
  // store.
  secrets[name].clear();
  if (DeviceServices* services = App().Find<DeviceServices>()) services->DeleteSecret(name);
}

std::string ProfileFolder() {
  if (std::string chosen = Environment("TOVAKE_PROFILE"); !chosen.empty()) return chosen;
  const std::string dataHome = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored. With HOME at /home/player the result is
  // /home/player/.local/share/tovake.
  return (dataHome.starts_with('/') ? dataHome : Environment("HOME") + "/.local/share") + "/tovake";
}

}  // namespace tovake
