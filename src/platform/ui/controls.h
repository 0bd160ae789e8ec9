#pragma once

#include <string>
#include <vector>

#include "platform/data/wiring.h"
#include "platform/ui/event_system.h"

namespace tovake {

class Image;
class Text;
class ToggleGroup;

// The base of the controls. With all below it, a control is drawn smaller and darker while pressed, and grey while it
// cannot be used.
class Selectable : public UiElement, public PointerListener {
 public:
  static void Describe(Type<Selectable>& type);

  // Its own flag, and that of every CanvasGroup above it.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  // Held down, with the pointer still over it.
  bool IsPressed() const { return isHeld && isUnderPointer; }
  void Select();

  void Arrange(UiState& state) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { isHeld = false; }
  void OnPointerEnter(const PointerEvent&) override { isUnderPointer = true; }
  void OnPointerExit(const PointerEvent&) override { isUnderPointer = false; }

  bool interactable = true;
  float pressScale = 0.93f;  // 1 leaves the look alone
  bool greyWhenDisabled = true;
  EventList<> onPress;  // for its sound

 protected:
  void OnDisable() override;

 private:
  bool isHeld = false;
  bool isUnderPointer = false;
  float pressDepth = 0;  // 0 to 1
};

class Button : public Selectable {
 public:
  static void Describe(Type<Button>& type);
  void OnPointerClick(const PointerEvent&) override;

  EventList<> onClick;
};

class Toggle : public Selectable {
 public:
  static void Describe(Type<Toggle>& type);

  bool IsOn() const { return isOn; }
  // A change raises onValueChanged, after the others of its group have been turned off.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(ToggleGroup* value);
  void OnPointerClick(const PointerEvent&) override;

  Ref<GameObject> whenOn;  // active only in that state
  Ref<GameObject> whenOff;
  EventList<bool> onValueChanged;

 protected:
  void OnCreate() override;

 private:
  bool isOn = false;
  Ref<ToggleGroup> group;
};

// At most one of its toggles is on, and pressing that one leaves it on.
class ToggleGroup : public Component {
 public:
  static void Describe(Type<ToggleGroup>& type);

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles;
};

// A value from left to right along its rectangle.
class Slider : public UiElement, public DragListener {
 public:
  static void Describe(Type<Slider>& type);

  float Value() const { return value; }
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);

  void Arrange(UiState& state) override;
  void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
  void OnDrag(const PointerEvent& event) override;

  float minValue = 0;
  float maxValue = 1;
  Ref<Image> fill;
  Ref<RectTransform> handle;
  EventList<float> onValueChanged;

 private:
  float value = 0;
};

// Shows the chosen option, and when pressed a list of them all.
class Dropdown : public Selectable {
 public:
  static void Describe(Type<Dropdown>& type);

  int Value() const { return value; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void Show();
  void Hide();

  void Arrange(UiState& state) override;
  void OnPointerClick(const PointerEvent&) override;

  std::vector<std::string> options;
  Ref<Text> captionText;
  Ref<GameObject> list;     // inactive until opened
  Ref<Button> itemPattern;  // an inactive row with a Text, copied beside itself for each option
  EventList<int> onValueChanged;

 private:
  void OnDisable() override;

  int value = 0;
  std::vector<Ref<Button>> items;
};

}  // namespace tovake
