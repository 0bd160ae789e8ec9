#pragma once

#include "framework/ui/ui_controller.h"
#include "menus/rewards/reward_libraries.h"

namespace tovake {

class AudioSourceController;
class Image;
class Text;

// Shows what was just won. It can be closed only after a second.
class RewardUIController : public UIController {
 public:
  static void Describe(Type<RewardUIController>& type);
  // Nothing is shown for a reward that the library lacks.
  void Display(const RewardEntryInfo& rewardEntryInfo);

  Ref<Image> rewardIcon;
  Ref<Text> quantityText;
  Ref<Text> rewardNameText;
  Ref<RewardLibrary> rewardLibrary;
  Ref<Image> bg;
  Ref<Sprite> defaultBGSprite;
  Ref<GameObject> currencyItem;
  Ref<GameObject> heroItem;
  Ref<Image> heroPortrait;
  Ref<GameObject> closeButton;
  Ref<GameObject> rewardFx;
  Ref<AudioSourceController> rewardSound;

 private:
  void OnDisable() override { rewardFx->SetActive(false); }
  void ShowAfter(float seconds, Ref<GameObject> object);
};

}  // namespace tovake
