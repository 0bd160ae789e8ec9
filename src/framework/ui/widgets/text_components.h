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

class ChangeTextColor : public Component {
 public:
  static void Describe(Type<ChangeTextColor>& type);
  // The index is clamped into the list.
  void ChangeColor(int index);

  Ref<Text> targetText;
  std::vector<Color> colors;
};

}  // namespace tovake
