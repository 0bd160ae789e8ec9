// Components that write or colour a label.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/text/format.h"
#include "platform/ui/text.h"

namespace tovake {

// What stands in for the characters not yet revealed.
NAMED_ENUM(ScrambleMode, None, All, Uppercase, Lowercase, Numerals);

// Types its label's text out, in real time.
class TextScrambler : public Component {
 public:
  static void Describe(Type<TextScrambler>& type);
  void Play();

  Ref<Text> text;  // by default the one on this object
  ScrambleMode scrambleMode = ScrambleMode::All;
  float duration = 1;
  bool playOnEnable = true;

 private:
  void OnEnable() override;

  Tween tween;
};

// A label whose text is values put into a format such as "Level {0}".
class UIFormattedText : public Component {
 public:
  static void Describe(Type<UIFormattedText>& type);

  const std::string& GetText() const { return uiText->text; }
  void SetText(const std::string& value) { Format(value); }
  template <class... Args>
  void Format(const Args&... args) {
    uiText->text = FormatText(format, args...);
  }

  std::string format;
  Ref<Text> uiText;
};

class UITextLabel : public Component {
 public:
  static void Describe(Type<UITextLabel>& type);

  Ref<UIFormattedText> label;
};

// Words that tell how to do something, which differ between a touch screen and a mouse with keys. They follow what the
// player last pointed with, and the current language.
class InputWordingText : public Component {
 public:
  static void Describe(Type<InputWordingText>& type);
  // The mouse's wording when the mouse is in use and it has one, else the touch wording; not localized.
  static const std::string& Pick(const std::string& touch, const std::string& mouse);

  std::string touchText;
  std::string mouseText;  // none: the touch wording serves both
  Ref<Text> targetText;   // by default the one on this object

 private:
  void OnCreate() override;
  void OnEnable() override { Apply(); }
  void OnUpdate() override;
  void Apply();

  bool isShowingMouse = false;
};

class ChangeTextColor : public Component {
 public:
  static void Describe(Type<ChangeTextColor>& type);
  // The index is clamped into the list.
  void ChangeColor(int index);

  Ref<Text> targetText;
  std::vector<Color> colors;
};

}  // namespace tovake
