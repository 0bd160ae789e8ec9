#include "platform/desktop/device/desktop_services.h"

#include <SDL.h>

#include "platform/scene/application.h"

namespace tovake {

void DesktopServices::Install() {
  const std::string folder = ProfileFolder();
  App().Get<Device>().OpenProfile(folder);
  App().Provide<DeviceServices>(std::make_shared<DesktopServices>(folder));
}

DesktopServices::DesktopServices(const std::string& profileFolder) : keyring(profileFolder) {
  App().Phase(FramePhase::Online).Subscribe(this, [this] { keyring.Poll(); });
}

std::string DesktopServices::GetClipboard() {
  char* copy = SDL_GetClipboardText();
  std::string text = copy ? copy : "";
  SDL_free(copy);
  return text;
}

void DesktopServices::SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

// SDL passes the address to the system's opener as one argument, with no shell. A desktop has no store app to take
// other schemes, and its opener would not say so.
bool DesktopServices::OpenUrl(const std::string& url) {
  return (url.starts_with("https://") || url.starts_with("http://")) && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace tovake
