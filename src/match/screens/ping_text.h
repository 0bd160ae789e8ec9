#pragma once

#include "framework/core/base/value_providers.h"
#include "platform/math/color.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Text;

// The local player's round-trip time, coloured by how long it is.
class NetworkPingText : public Component {
 public:
  static void Describe(Type<NetworkPingText>& type);
  void UpdatePing();

  Ref<Text> pingText;
  bool autoUpdate = true;
  float updateInterval = 0.5f;
  Color lowestPingTextColor;
  Color highestPingTextColor;
  FloatMapper pingTextColorMapper;  // from seconds to 0..1

 private:
  void OnCreate() override { currentUpdateCountdown = updateInterval; }
  void OnUpdate() override;

  float currentUpdateCountdown = 0;
};

}  // namespace tovake
