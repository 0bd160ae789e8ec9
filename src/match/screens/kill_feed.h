#pragma once

#include <deque>

#include "framework/ui/ui_controller.h"
#include "match/round/player_round_data.h"
#include "platform/math/color.h"

namespace tovake {

class Image;
class LayoutGroup;
class PrefabSpawner;
class Text;

// One line. Its template recycles it.
class GameBroadcastEntryUI : public Component {
 public:
  static void Describe(Type<GameBroadcastEntryUI>& type);
  void Display(const GameBroadcastData& data);

  Ref<LayoutGroup> listLayout;
  Ref<GameObject> main;
  Ref<Image> killerCharacterIcon;
  Ref<Image> killerIconFrame;
  Ref<Text> killerNameText;
  Ref<Image> victimCharacterIcon;
  Ref<Image> victimIconFrame;
  Ref<Text> victimNameText;
  Color teammateColor;
  Color enemyColor;

 private:
  void OnDisable() override { main->SetActive(false); }
  Routine Reveal();
};

// Shows kills in their order, at most one in every `dequeueInterval` seconds.
class GameBroadcastUIController : public UIController {
 public:
  static void Describe(Type<GameBroadcastUIController>& type);
  void AddBroadcast(const GameBroadcastData& data);

  Ref<PrefabSpawner> entrySpawner;
  float dequeueInterval = 1.5f;

 private:
  void OnUpdate() override;
  void DisplayBroadcastFromQueue();

  std::deque<GameBroadcastData> broadcastQueue;
  float dequeueCooldown = 0;
  // A newer line takes its place, so that the feed stays one line high.
  Ref<GameObject> shownLine;
};

}  // namespace tovake
