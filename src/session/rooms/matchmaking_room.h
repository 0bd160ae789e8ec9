#pragma once

#include "framework/core/base/singleton.h"

namespace tovake {

class Text;

// Shows a countdown's whole seconds in a label that may be absent, and hides the label at 0.
void ShowCountdown(Text* label, uint8_t countdown);

// The waiting room of a matchmade session.
class MatchmakingRoomManager : public Singleton<MatchmakingRoomManager> {
 public:
  static void Describe(Type<MatchmakingRoomManager>& type);

  void OnCountdownByteUpdated(uint8_t countdown);
  void OnPlayerCountUpdated(uint8_t playerCount);
  void OnClickQuitRoom();

  Ref<Text> startGameCountdownText;
  Ref<Text> playerCountText;
};

}  // namespace tovake
