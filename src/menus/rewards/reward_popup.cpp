/*
 * Fills the popup for one reward from its entry and from the library's look for it, then shows it
 * and plays a sound. The close button and the currency effect are switched on later by timers.
 */
#include "menus/rewards/reward_popup.h"

#include "framework/core/audio/audio_components.h"
#include "platform/data/describe.h"
#include "platform/scene/timers.h"
#include "platform/ui/text.h"

namespace tovake {

void RewardUIController::Describe(Type<RewardUIController>& type) {
  type.Extends<UIController>().FIELD(rewardIcon).FIELD(quantityText).FIELD(rewardNameText).FIELD(rewardLibrary);
  type.FIELD(bg).FIELD(defaultBGSprite).FIELD(currencyItem).FIELD(heroItem).FIELD(heroPortrait).FIELD(closeButton);
  type.FIELD(rewardFx).FIELD(rewardSound);
}
REGISTER_TYPE(RewardUIController);

void RewardUIController::Display(const RewardEntryInfo& rewardEntryInfo) {
  const RewardDefinition* definition = rewardLibrary->GetRewardDefinition(rewardEntryInfo.detailType);
  if (!definition) return;
  bg->sprite = definition->useSpecialBG ? definition->GetBG() : defaultBGSprite.Get();

  const bool isHero = rewardEntryInfo.type == RewardType::Hero;
  if (isHero || rewardEntryInfo.type == RewardType::Currency) {
    // Heroes and currency share the popup, so each turns off the item that the other may have left
    // on.
    heroItem->SetActive(isHero);
    currencyItem->SetActive(!isHero);
    (isHero ? heroPortrait : rewardIcon)->sprite = definition->GetIcon();
    rewardNameText->text = rewardEntryInfo.rewardDisplayName;
    quantityText->text = std::to_string(rewardEntryInfo.quantity);
    if (!isHero) ShowAfter(0.5f, rewardFx);
  }

  // An earlier showing may have left the button active, so it is hidden before the popup appears.
  closeButton->SetActive(false);
  ShowAfter(1, closeButton);
  Show();
  rewardSound->Play();
}

void RewardUIController::ShowAfter(float seconds, Ref<GameObject> object) {
  // The reference is captured by value, since this call has long returned when the timer fires.
  StartTimer(this, seconds, [object] { object->SetActive(true); });
}

}  // namespace tovake
