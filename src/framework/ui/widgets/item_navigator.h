#pragma once

#include <vector>

#include "platform/input/key_code.h"
#include "platform/scene/game_object.h"

namespace tovake {

class Button;

// Shows one of a list of objects, which all start inactive.
class ItemNavigator : public Component {
 public:
  static void Describe(Type<ItemNavigator>& type);

  // Any index past an end lands on the other end when looping, else on that end.
  void OverrideIndex(int newIndex);
  void SwitchItem(int delta) { OverrideIndex(currentIndex + delta); }
  void OnClickSwitchItem(int direction) { SwitchItem(direction); }

  bool allowKeyToNavigate = false;
  KeyCode prevKey = KeyCode::LeftArrow;
  KeyCode nextKey = KeyCode::RightArrow;
  bool disableButtonOnLimitReached = false;
  bool hideButtonOnLimitReached = false;
  Ref<Button> prevButton;
  Ref<Button> nextButton;
  bool loopItems = true;
  bool showFirstItemOnStart = true;
  std::vector<Ref<GameObject>> items;
  // Raised with the index being hidden, which is -1 at first, and then with the one being shown.
  Event<int> SelectedItemUpdatedEvent;

 private:
  void OnStart() override;
  void OnUpdate() override;
  void SetItemDisplay(int index, bool set);
  void UpdateLimitButton(Button* button, bool isAtLimit) const;

  int currentIndex = -1;
};

}  // namespace tovake
