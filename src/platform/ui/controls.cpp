/*
 * Reacts to pointer events and shows the state of buttons, toggles, sliders and dropdowns. Events
 * change a control's fields, and the Arrange methods bring the visuals in line with them during
 * each layout. The setters raise onValueChanged only for a real change; the WithoutNotify variants
 * skip the control's own event. Pressing, greying and the interactable check are shared through
 * Selectable, so an override of its Arrange or OnDisable must call the base as well.
 */
#include "platform/ui/controls.h"

#include "platform/data/describe.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

constexpr float kPressSeconds = 0.06f;
constexpr float kPressedBrightness = 0.85f;

}  // namespace

void Selectable::Describe(Type<Selectable>& type) {
  type.Extends<UiElement>().FIELD(interactable).FIELD(pressScale).FIELD(greyWhenDisabled).FIELD(onPress);
  type.METHOD(SetInteractable);
}

// Starts at the control's own object, so a CanvasGroup there counts as well. One group that is not
// interactable, at any height, overrides everything below it.
bool Selectable::IsInteractable() const {
  for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
    if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  }
  return interactable;
}

void Selectable::Select() { App().Get<EventSystem>().SetSelected(gameObject); }

void Selectable::Arrange(UiState& state) {
  // Only the control's own flag greys it, not that of a group above. The grey passes on to its
  // children.
  state.greyed |= greyWhenDisabled && !interactable;
  // Moves between 0 and 1 over kPressSeconds: a frame of 0.015 s changes the depth by 0.25.
  pressDepth = MoveTowards(pressDepth, IsPressed(), App().clock.unscaledDeltaTime / kPressSeconds);
  if (pressDepth == 0 || pressScale == 1) return;

  const float scale = Lerp(1.0f, pressScale, pressDepth);
  const Vec3 centre = GetTransform().TransformPoint({state.rect.Center(), 0});
  // The offset keeps the centre in place while scaling: with scale 0.9 and a centre at x = 100,
  // 100 * 0.9 + 10 is 100 again.
  state.effect *= ComposeMatrix(centre * (1 - scale), {}, Vec3(scale));
  // Only the colour darkens; the alpha is put back as it was.
  state.tint = (state.tint * Lerp(1.0f, kPressedBrightness, pressDepth)).WithAlpha(state.tint.a);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  isHeld = isUnderPointer = IsInteractable();
  if (isHeld) onPress.Raise();
}

void Selectable::OnDisable() {
  isHeld = false;
  // Without the reset, a control disabled in mid-press would still look pressed when enabled
  // again.
  pressDepth = 0;
}

void Button::Describe(Type<Button>& type) { type.Extends<Selectable>().FIELD(onClick); }
REGISTER_TYPE(Button);

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Raise();
}

void Toggle::Describe(Type<Toggle>& type) {
  type.Extends<Selectable>().FIELD(isOn).OPTIONAL(group).OPTIONAL(whenOn).OPTIONAL(whenOff).FIELD(onValueChanged);
  type.METHOD(SetIsOn);
}
REGISTER_TYPE(Toggle);

void Toggle::OnCreate() {
  // The group comes first, so that a toggle that starts on can switch off the members already
  // there.
  SetGroup(group);
  SetIsOnWithoutNotify(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
  // Removing the toggle before adding it leaves a single entry even when it joins the same group
  // again, as OnCreate does. Dead entries go at the same time.
  if (group) std::erase_if(group->toggles, [this](Toggle* toggle) { return !toggle || toggle == this; });
  group = value;
  if (group) group->toggles.push_back(this);
}

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Raise(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  if (whenOn) whenOn->SetActive(isOn);
  if (whenOff) whenOff->SetActive(!isOn);
  // The others are switched off through SetIsOn, so they do raise their events. Their value is
  // false, which skips this loop and ends the recursion. The index copes with a handler that
  // changes the list.
  for (size_t i = 0; value && group && i < group->toggles.size(); ++i) {
    if (Toggle* other = group->toggles[i]; other && other != this) other->SetIsOn(false);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  // In a group a click can only switch on, so clicking the active toggle leaves it on. Without a
  // group it flips.
  if (IsInteractable()) SetIsOn(group || !isOn);
}

void ToggleGroup::Describe(Type<ToggleGroup>& type) { type.Extends<Component>(); }
REGISTER_TYPE(ToggleGroup);

void Slider::Describe(Type<Slider>& type) {
  type.Extends<UiElement>().FIELD(value).FIELD(minValue).FIELD(maxValue).OPTIONAL(fill).OPTIONAL(handle);
  type.FIELD(onValueChanged).METHOD(SetValue);
}
REGISTER_TYPE(Slider);

void Slider::SetValue(float newValue) {
  const float before = value;
  SetValueWithoutNotify(newValue);
  // Compares after limiting: a slider already at its maximum raises nothing when set higher.
  if (value != before) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) { value = std::max(minValue, std::min(newValue, maxValue)); }

void Slider::Arrange(UiState&) {
  // Read anew in each layout, so values set without notification show too. From 0 to 10, a value
  // of 2.5 fills a quarter.
  const float share = InverseLerp(minValue, maxValue, value);
  if (fill) fill->fillAmount = share;
  if (handle) handle->area = {share, 0, share, 1};
}

void Slider::OnDrag(const PointerEvent& event) {
  const Rect rect = LocalRect(GetTransform());
  const float x = ScreenToLocal(GetTransform(), event.position, event.camera).x;
  // On a rectangle from -100 to 100, x = 50 is a share of 0.75, which gives 7.5 in a range from 0
  // to 10. SetValue keeps the result within the limits.
  SetValue(Lerp(minValue, maxValue, InverseLerp(rect.min.x, rect.max.x, x)));
}

void Dropdown::Describe(Type<Dropdown>& type) {
  type.Extends<Selectable>().FIELD(options).FIELD(value).FIELD(captionText).FIELD(list).FIELD(itemPattern);
  type.FIELD(onValueChanged).METHOD(SetValue).METHOD(Hide);
}
REGISTER_TYPE(Dropdown);

void Dropdown::SetValue(int index) {
  const int before = value;
  SetValueWithoutNotify(index);
  if (value != before) onValueChanged.Raise(value);
}

// With no options the upper limit becomes -1 as an int, and the outer max turns that into 0.
void Dropdown::SetValueWithoutNotify(int index) { value = std::max(0, std::min<int>(index, options.size() - 1)); }

void Dropdown::Show() {
  // Items are created once and reused, so the list only grows. Each captures its own position,
  // which stays right because items are never reordered.
  while (items.size() < options.size()) {
    Button& item = Instantiate(*itemPattern, itemPattern->GetTransform().Parent());
    item.onClick.Subscribe(this, [this, index = static_cast<int>(items.size())] {
      // Hides first, so that handlers of onValueChanged find the list closed.
      Hide();
      SetValue(index);
    });
    items.push_back(item);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    // Items left over from a longer list of options are switched off, not destroyed.
    items[i]->GetGameObject().SetActive(i < options.size());
    if (i < options.size()) items[i]->GetComponentInChildren<Text>(true)->text = options[i];
  }
  list->SetActive(true);
}

void Dropdown::Hide() { list->SetActive(false); }

void Dropdown::Arrange(UiState& state) {
  Selectable::Arrange(state);
  // The cast turns a negative value into a huge one, so a single comparison covers both ends and
  // an invalid value shows an empty caption.
  captionText->text = static_cast<size_t>(value) < options.size() ? std::string_view(options[value]) : "";
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Closes the list too, so that it is not still open when the dropdown is enabled again.
  if (list) Hide();
}

}  // namespace tovake
