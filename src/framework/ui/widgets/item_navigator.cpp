/*
 * Steps through a list of objects by key, button or direct index, with one shown at a time. Every
 * route ends in OverrideIndex, which brings the index into range, switches the old object off and
 * the new one on, and then updates the buttons at the ends.
 */
#include "framework/ui/widgets/item_navigator.h"

#include "platform/data/describe.h"
#include "platform/ui/controls.h"

namespace tovake {

void ItemNavigator::Describe(Type<ItemNavigator>& type) {
  type.Extends<Component>().FIELD(allowKeyToNavigate).FIELD(prevKey).FIELD(nextKey);
  type.FIELD(disableButtonOnLimitReached).FIELD(hideButtonOnLimitReached).OPTIONAL(prevButton).OPTIONAL(nextButton);
  type.FIELD(loopItems).FIELD(showFirstItemOnStart).FIELD(items);
  type.METHOD(SwitchItem).METHOD(OverrideIndex).METHOD(OnClickSwitchItem);
}
REGISTER_TYPE(ItemNavigator);

void ItemNavigator::OnStart() {
  // The index starts at -1, so one step forward lands on item 0.
  if (showFirstItemOnStart) SwitchItem(+1);
}

void ItemNavigator::OnUpdate() {
  if (!allowKeyToNavigate) return;
  const Input& input = App().Get<Input>();
  if (input.GetKeyDown(prevKey)) SwitchItem(-1);
  if (input.GetKeyDown(nextKey)) SwitchItem(+1);
}

void ItemNavigator::OverrideIndex(int newIndex) {
  if (items.empty()) return;
  const int last = static_cast<int>(items.size()) - 1;
  const int old = currentIndex;
  int next = newIndex;
  // An overshoot is not carried round: with three looping items, 5 gives 0 and -2 gives 2.
  if (next > last) next = loopItems ? 0 : last;
  if (next < 0) next = loopItems ? last : 0;

  currentIndex = next;
  // Choosing the current item again does not switch it off first.
  if (old != next) SetItemDisplay(old, false);
  SetItemDisplay(next, true);
  // A loop has no ends, so its buttons are left alone.
  if (loopItems) return;
  UpdateLimitButton(nextButton, currentIndex == last);
  UpdateLimitButton(prevButton, currentIndex == 0);
}

void ItemNavigator::SetItemDisplay(int index, bool set) {
  SelectedItemUpdatedEvent.Raise(index);
  if (index >= 0 && index < std::ssize(items)) items[index]->SetActive(set);
}

void ItemNavigator::UpdateLimitButton(Button* button, bool isAtLimit) const {
  if (!button) return;
  button->interactable = !(isAtLimit && disableButtonOnLimitReached);
  button->GetGameObject().SetActive(!(isAtLimit && hideButtonOnLimitReached));
}

}  // namespace tovake
