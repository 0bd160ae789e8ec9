/*
 * Edits one line of text from key and text events. Edits go through Replace, which filters, limits
 * and raises onValueChanged, while the caret keys only move caretIndex. Arrange then copies the
 * text into the label, and ShowCaret places the caret from the label's layout. Focus is not stored
 * but read from the EventSystem's selection. Indexes count code points, not bytes.
 */
#include "platform/ui/input_field.h"

#include "platform/data/describe.h"
#include "platform/device/device.h"
#include "platform/text/utf8.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

constexpr char32_t kMask = U'•';
constexpr float kCaretRoom = 4;

// A Control let go in this same frame still counts, because the frame's events are delivered
// together and the key may be up by then.
bool IsControlHeld() {
  const Input& input = App().Get<Input>();
  return input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl) ||
         input.GetKeyUp(KeyCode::LeftControl) || input.GetKeyUp(KeyCode::RightControl);
}

}  // namespace

void InputField::Describe(Type<InputField>& type) {
  type.Extends<Selectable>().FIELD(text).FIELD(content).FIELD(characterLimit).FIELD(label).OPTIONAL(placeholder);
  type.FIELD(caret).FIELD(onValueChanged).FIELD(onEndEdit).FIELD(onSubmit).METHOD(SetText);
}
REGISTER_TYPE(InputField);

bool InputField::IsFocused() const { return App().Get<EventSystem>().Selected() == gameObject; }

void InputField::SetText(const std::string& value) { Replace(0, CountCodePoints(text), value); }

void InputField::Replace(size_t from, size_t to, std::string_view typed) {
  std::u32string characters = DecodeUtf8(text);
  caretIndex = std::min(from, characters.size());
  // The erasing stops at the end of the text, so Delete after the last character removes nothing.
  characters.erase(caretIndex, to - from);
  for (const char32_t code : DecodeUtf8(typed)) {
    const bool isAllowed = content == Content::Digits ? code >= '0' && code <= '9' : code >= ' ' && code != 0x7F;
    // Characters over the limit are dropped one by one: with a limit of 5, putting "xyz" into
    // "abcd" after the b gives "abxcd".
    if (isAllowed && std::ssize(characters) < characterLimit) characters.insert(caretIndex++, 1, code);
  }
  if (std::string edited = EncodeUtf8(characters); edited != text) {
    text = edited;
    onValueChanged.Raise(edited);
  }
}

void InputField::OnPointerDown(const PointerEvent& event) {
  // EventSystem::Press has already selected this object, so a field that cannot be used must give
  // the selection back.
  if (!IsInteractable()) return App().Get<EventSystem>().SetSelected(nullptr);
  Selectable::OnPointerDown(event);
  blinkStart = App().clock.unscaledTime;
  const Transform& line = label->GetTransform();
  const float x = ScreenToLocal(line, event.position, event.camera).x - LocalRect(line).min.x;
  const std::vector<PlacedGlyph>& glyphs = label->Layout().glyphs;
  // Counts the glyphs whose middle lies left of the press: with glyphs 10 wide, an x of 17 gives
  // 2. Glyph n is taken as character n, here and in ShowCaret.
  caretIndex = std::count_if(glyphs.begin(), glyphs.end(), [x](auto& g) { return g.pen.x + g.advance / 2 < x; });
}

void InputField::OnKeyboard(const InputEvent& event) {
  blinkStart = App().clock.unscaledTime;
  if (event.kind == InputEvent::Kind::Text) {
    Replace(caretIndex, caretIndex, event.text);
  } else {
    OnKey(event.key);
  }
}

void InputField::OnKey(KeyCode key) {
  using enum KeyCode;
  const size_t length = CountCodePoints(text);
  const size_t previous = caretIndex - (caretIndex > 0);
  switch (key) {
    case Backspace: return Replace(IsControlHeld() ? 0 : previous, caretIndex, "");
    case Delete: return Replace(caretIndex, caretIndex + 1, "");
    case LeftArrow: caretIndex = previous; return;
    case RightArrow: caretIndex = std::min(caretIndex + 1, length); return;
    case Home: caretIndex = 0; return;
    case End: caretIndex = length; return;
    case Tab: return SelectNextField();
    case V:
      if (IsControlHeld()) Replace(caretIndex, caretIndex, App().Get<Device>().GetClipboard());
      return;
    case Escape:
    case Return:
      App().Get<EventSystem>().SetSelected(nullptr);
      if (key == Return) onSubmit.Raise(text);
      return;
    default: return;
  }
}

void InputField::SelectNextField() {
  const std::vector<InputField*> fields = GetTransform().Parent()->GetComponentsInChildren<InputField>();
  const size_t own = std::find(fields.begin(), fields.end(), this) - fields.begin();
  InputField& next = *fields[(own + 1) % fields.size()];
  next.caretIndex = CountCodePoints(next.text);
  next.Select();
}

void InputField::OnDeselect() { onEndEdit.Raise(text); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (IsFocused()) App().Get<EventSystem>().SetSelected(nullptr);
}

void InputField::Arrange(UiState& state) {
  Selectable::Arrange(state);
  if (content == Content::Password) {
    label->text.clear();
    // One mask for each code point keeps the caret's index valid in the label.
    for (size_t i = CountCodePoints(text); i > 0; --i) AppendCodePoint(label->text, kMask);
  } else {
    label->text = text;
  }
  if (placeholder) placeholder->SetActive(text.empty());
  ShowCaret();
}

void InputField::ShowCaret() {
  const bool isFocused = IsFocused();
  caret->GetGameObject().SetActive(isFocused && Repeat(App().clock.unscaledTime - blinkStart, 1) < 0.6f);

  const TextLayout& layout = label->Layout();
  const float x = caretIndex < layout.glyphs.size() ? layout.glyphs[caretIndex].pen.x : layout.extent.x;
  caret->SetAnchoredPosition({x, 0});

  RectTransform& line = *label->GetComponent<RectTransform>();
  const float width = line.GetRect().Size().x - kCaretRoom;
  // Keeps the present slide unless the caret would leave the view: past the right edge it becomes
  // width - x, past the left -x. The last term leaves no gap after a long text, and the cap at 0
  // none before it. With a width of 100 and the caret at the end of a text of 150, the line slides
  // to -50.
  const float slide = std::max({std::min(line.AnchoredPosition().x, width - x), -x, width - layout.extent.x});
  line.SetAnchoredPosition({isFocused ? std::min(slide, 0.0f) : 0, 0});
}

}  // namespace tovake
