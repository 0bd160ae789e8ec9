/*
 * Shows the local player's ping in milliseconds, with a colour blended between two ends, and
 * refreshes it on a countdown while autoUpdate is on.
 */
#include "match/screens/ping_text.h"

#include "platform/data/describe.h"
#include "platform/ui/text.h"
#include "session/networking_manager.h"
#include "session/players/local_player.h"

namespace tovake {

void NetworkPingText::Describe(Type<NetworkPingText>& type) {
  type.Extends<Component>().FIELD(pingText).FIELD(autoUpdate).FIELD(updateInterval);
  type.FIELD(lowestPingTextColor).FIELD(highestPingTextColor).FIELD(pingTextColorMapper).METHOD(UpdatePing);
  type.With(OnlyShows{FrameHook::Update});
}
REGISTER_TYPE(NetworkPingText);

void NetworkPingText::OnUpdate() {
  if (!autoUpdate) return;
  currentUpdateCountdown -= App().clock.deltaTime;
  if (currentUpdateCountdown > 0) return;
  // Restarts from the full interval, so one long frame causes a single refresh, not several.
  currentUpdateCountdown = updateInterval;
  UpdatePing();
}

void NetworkPingText::UpdatePing() {
  const NetworkingManager* manager = NetworkingManager::instance();
  if (!manager) return;
  const auto seconds = static_cast<float>(manager->localSessionInfoHolder->GetLocalPlayerPing());
  // Zero or less counts as no reading and shows white dashes. A ping of 0.042 seconds shows as
  // 42ms.
  if (seconds > 0) {
    pingText->text = std::to_string(RoundToInt(seconds * 1000)) + "ms";
    pingText->color = Lerp(lowestPingTextColor, highestPingTextColor, pingTextColorMapper.GetMappedValue(seconds));
  } else {
    pingText->text = "---ms";
    pingText->color = kWhite;
  }
}

}  // namespace tovake
