#pragma once

#include <string>

#include "platform/ui/controls.h"

namespace tovake {

// One line of text to type in. It has the keyboard from a press until Return, Escape, Tab or a press elsewhere.
class InputField : public Selectable, public KeyboardListener {
 public:
  NAMED_MEMBER_ENUM(Content, Text, Password, Digits);

  static void Describe(Type<InputField>& type);

  const std::string& GetText() const { return text; }
  // Drops what could not be typed. A change raises onValueChanged.
  void SetText(const std::string& value);

  void Arrange(UiState& state) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnKeyboard(const InputEvent& event) override;
  void OnDeselect() override;

  Content content = Content::Text;
  int characterLimit = 256;
  Ref<Text> label;  // left-aligned, overflowing, and in a RectMask: it is slid to keep the caret in view
  Ref<GameObject> placeholder;
  Ref<RectTransform> caret;  // a child of the label, anchored left
  EventList<std::string> onValueChanged;
  EventList<std::string> onEndEdit;
  EventList<std::string> onSubmit;  // by Return, after onEndEdit

 private:
  void OnDisable() override;
  void OnKey(KeyCode key);
  // Puts `typed` in the place of the characters from `from` up to `to`, and the caret after it.
  void Replace(size_t from, size_t to, std::string_view typed);
  void SelectNextField();
  void ShowCaret();
  bool IsFocused() const;

  std::string text;
  size_t caretIndex = 0;  // in characters
  float blinkStart = 0;
};

}  // namespace tovake
