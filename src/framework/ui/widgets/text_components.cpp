/*
 * Fills and recolours text: a reveal through random characters, wording that follows the pointer
 * in use and the language, and a colour picked by index. The scrambler takes the label's text as
 * its target, blanks the label and lets a tween write a longer part of it at each step. The
 * wording is written again when the language changes or when the player switches between touch and
 * mouse.
 */
#include "framework/ui/widgets/text_components.h"

#include "framework/core/helpers/collections.h"
#include "framework/core/settings/localization.h"
#include "platform/data/describe.h"
#include "platform/input/input.h"

namespace tovake {
namespace {

std::string_view StandIns(ScrambleMode mode) {
  constexpr std::string_view kAll = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  switch (mode) {
    case ScrambleMode::All: return kAll;
    case ScrambleMode::Uppercase: return kAll.substr(0, 26);
    case ScrambleMode::Lowercase: return kAll.substr(26, 26);
    case ScrambleMode::Numerals: return kAll.substr(52);
    default: return "";
  }
}

// Markup is kept whole, and does not count as characters.
std::string Reveal(std::string_view target, float share, std::string_view standIns, Random& random) {
  TextLayout layout;
  layout.Build(target, {.overflow = TextOverflow::Overflow, .rich = true}, {}, App().Get<FontMetrics>());
  // The share counts glyphs and not bytes: half of 8 glyphs reveals 4, and the cut falls at the
  // offset of the fifth in the source text.
  const auto revealed = static_cast<size_t>(RoundToInt(share * layout.glyphs.size()));
  if (revealed >= layout.glyphs.size()) return std::string(target);

  std::string shown(target.substr(0, layout.glyphs[revealed].offset));
  for (size_t i = revealed; i < layout.glyphs.size() && !standIns.empty(); ++i) {
    shown += standIns[random.Range(0, static_cast<int>(standIns.size()))];
  }
  return shown;
}

}  // namespace

void TextScrambler::Describe(Type<TextScrambler>& type) {
  type.Extends<Component>().OPTIONAL(text).FIELD(scrambleMode).FIELD(duration).FIELD(playOnEnable).METHOD(Play);
}
REGISTER_TYPE(TextScrambler);

void TextScrambler::OnEnable() {
  if (playOnEnable) Play();
}

void TextScrambler::Play() {
  if (!text) text = GetComponent<Text>();
  if (!text) return;
  // The earlier run has to end before the text is read below, since during a run the label holds
  // an unfinished text that would become the new target.
  tween.Kill(true);
  // The run holds its own copy of the target and of the random state, which moves on from step to
  // step.
  auto write = [label = text, target = std::exchange(text->text, ""), standIns = StandIns(scrambleMode),
                random = Random(App().clock.frameCount)](float share) mutable {
    label->text = Reveal(target, share, standIns, random);
  };
  tween = Tween(*text, duration, std::move(write)).SetUnscaled();
}

void UIFormattedText::Describe(Type<UIFormattedText>& type) {
  type.Extends<Component>().FIELD(format).FIELD(uiText).METHOD(SetText);
}
REGISTER_TYPE(UIFormattedText);

void UITextLabel::Describe(Type<UITextLabel>& type) { type.Extends<Component>().FIELD(label); }
REGISTER_TYPE(UITextLabel);

void InputWordingText::Describe(Type<InputWordingText>& type) {
  type.Extends<Component>().FIELD(touchText).OPTIONAL(mouseText).OPTIONAL(targetText);
}
REGISTER_TYPE(InputWordingText);

const std::string& InputWordingText::Pick(const std::string& touch, const std::string& mouse) {
  // An empty mouse wording falls back to the touch one. The result refers to one of the arguments,
  // so they must outlive it.
  return App().Get<Input>().IsMouseInUse() && !mouse.empty() ? mouse : touch;
}

void InputWordingText::OnCreate() {
  if (!targetText) targetText = GetComponent<Text>();
  // OnUpdate watches the pointer alone, so a change of language needs its own call.
  LocalizationManager::instance().LanguageChangedEvent.Subscribe(this, &InputWordingText::Apply);
}

// Rewrites the label only when the pointer changes, so a steady frame allocates nothing.
void InputWordingText::OnUpdate() {
  if (App().Get<Input>().IsMouseInUse() != isShowingMouse) Apply();
}

void InputWordingText::Apply() {
  // Noted even where there is no label, or OnUpdate would call again in each frame.
  isShowingMouse = App().Get<Input>().IsMouseInUse();
  if (targetText) targetText->text = LocalizationManager::instance().Localize(Pick(touchText, mouseText));
}

void ChangeTextColor::Describe(Type<ChangeTextColor>& type) {
  type.Extends<Component>().OPTIONAL(targetText).FIELD(colors).METHOD(ChangeColor);
}
REGISTER_TYPE(ChangeTextColor);

void ChangeTextColor::ChangeColor(int index) {
  // An empty list has no colour to pick, so the text keeps its own.
  if (targetText && !colors.empty()) targetText->color = ListExtension::GetClampedIndexElement(colors, index);
}

}  // namespace tovake
