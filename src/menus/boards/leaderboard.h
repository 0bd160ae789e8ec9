#pragma once

#include <vector>

#include "backend/holders/data_holders.h"
#include "framework/ui/list_binding.h"
#include "menus/shell/menu_ui_controller.h"

namespace tovake {

class Image;
class Sprite;
class Text;

namespace MainMenu {

class LeaderboardEntryUI : public Component {
 public:
  static void Describe(Type<LeaderboardEntryUI>& type);
  // Rows fade in one after another, by rank. One with the player's own name gets its own frame.
  void Display(int rankNumber, const LeaderboardEntryData& data);

  Ref<CanvasGroup> canvasGroup;
  Ref<Image> frameImage;
  Ref<Text> rankNumberText;
  Ref<Image> avatarImage;
  Ref<Text> playerNameText;
  Ref<Image> rankIcon;
  Ref<Text> rankScoreText;
  Ref<Sprite> defaultFrameSprite;
  Ref<Sprite> localPlayerFrameSprite;

 private:
  void OnDisable() override;
};

// The ten best players, and below them the player's own row when it is not among them.
class LeaderboardUIController : public MenuUIController {
 public:
  static constexpr int maxDisplayEntryCount = 10;

  static void Describe(Type<LeaderboardUIController>& type);

  Ref<ListElementFiller> entryObjFiller;
  Ref<LeaderboardEntryUI> localPlayerEntry;
  Ref<LeaderboardDataSO> dataHolderSO;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnEntryObjSpawned(int childIndex, GameObject& obj);
  void OnDataReceived(const LeaderboardData& data);

  std::vector<Ref<LeaderboardEntryUI>> entryUIs;
};

}  // namespace MainMenu
}  // namespace tovake
