/*
 * Keeps three lists of input sources and answers queries by name from them. Adapters enter their
 * axes and buttons when enabled and take them out when disabled; the callbacks they install lead
 * back to their own virtual getters. A query goes through the registered axes or buttons first and
 * then the extensions. The shift, ctrl and alt tests bypass the lists and read the keyboard
 * directly.
 */
#include "framework/core/input/game_input.h"

#include "platform/data/describe.h"
#include "platform/input/input.h"

namespace tovake {
namespace {

using State = GameInputButtonState;

template <class T>
using Registered = AppLocal<std::vector<Ref<T>>>;

const Registered<GameInputAxis> axisTable;
const Registered<GameInputButton> buttonTable;
const Registered<GameInputExtension> inputExtensions;

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* entry) {
  // Compares identity, not names, so several sources may share a name and all stay listed.
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

// Translates a state into the matching extension call. Default has no such call and is never
// reported.
bool Reports(GameInputExtension& extension, const std::string& buttonName, State state) {
  switch (state) {
    case State::Down: return extension.GetButtonDown(buttonName);
    case State::Hold: return extension.GetButton(buttonName);
    case State::Up: return extension.GetButtonUp(buttonName);
    default: return false;
  }
}

Input& Keys() { return App().Get<Input>(); }

}  // namespace

void GameInput::RegisterAxis(GameInputAxis* axis) {
  if (axis && !axis->name.empty()) AddOnce(*axisTable, axis);
}

void GameInput::RegisterButton(GameInputButton* button) {
  if (button && !button->name.empty()) AddOnce(*buttonTable, button);
}

void GameInput::RegisterExtension(GameInputExtension* extension) {
  if (extension) AddOnce(*inputExtensions, extension);
}

// Removing an entry that is not listed does nothing, so this may be called for a source whose
// registration was refused.
void GameInput::DeregisterAxis(GameInputAxis* axis) { std::erase(*axisTable, axis); }
void GameInput::DeregisterButton(GameInputButton* button) { std::erase(*buttonTable, button); }
void GameInput::DeregisterExtension(GameInputExtension* extension) { std::erase(*inputExtensions, extension); }

float GameInput::GetAxis(const std::string& axisName, bool returnRawValue) {
  float value = 0;
  for (const GameInputAxis* axis : *axisTable) {
    // Zero counts as no answer, so a centred stick lets later sources speak. If one axis gives 0
    // and the next 0.3, the result is 0.3, and an extension giving -1 is not asked.
    if (value == 0 && axis && axis->name == axisName) value = returnRawValue ? axis->GetValueRaw() : axis->GetValue();
  }
  for (GameInputExtension* extension : *inputExtensions) {
    if (value == 0 && extension)
      value = returnRawValue ? extension->GetAxisRaw(axisName) : extension->GetAxis(axisName);
  }
  // Sources may exceed the range; 1.5 is returned as 1.
  return std::clamp(value, -1.0f, 1.0f);
}

bool GameInput::GetButton(const std::string& buttonName, State buttonState) {
  for (const GameInputButton* button : *buttonTable) {
    // A source in another state does not end the search, so this can find Hold on a second button
    // while GetButtonState returns the Down of the first.
    if (button && button->name == buttonName && button->GetState() == buttonState) return true;
  }
  return std::any_of(inputExtensions->begin(), inputExtensions->end(), [&](GameInputExtension* extension) {
    return extension && Reports(*extension, buttonName, buttonState);
  });
}

State GameInput::GetButtonState(const std::string& buttonName) {
  for (const GameInputButton* button : *buttonTable) {
    const State state = button && button->name == buttonName ? button->GetState() : State::Default;
    if (state != State::Default) return state;
  }
  for (GameInputExtension* extension : *inputExtensions) {
    // The order matters when an extension reports a press and a hold together: Down wins over
    // Hold, and Hold over Up.
    for (const State state : {State::Down, State::Hold, State::Up}) {
      if (extension && Reports(*extension, buttonName, state)) return state;
    }
  }
  return State::Default;
}

void GameInputExtension::OnEnable() {
  // ShouldActivate has to answer the same here and in OnDisable, otherwise an extension that was
  // entered would stay listed. One that returns false must be registered and deregistered by other
  // code.
  if (ShouldActivate()) GameInput::RegisterExtension(this);
}

void GameInputExtension::OnDisable() {
  if (ShouldActivate()) GameInput::DeregisterExtension(this);
}

REGISTER_TYPE(StandaloneGameInputExtension);

float StandaloneGameInputExtension::GetAxis(const std::string& name) { return Keys().GetAxis(name); }
float StandaloneGameInputExtension::GetAxisRaw(const std::string& name) { return Keys().GetAxisRaw(name); }
bool StandaloneGameInputExtension::GetButtonDown(const std::string& name) { return Keys().GetButtonDown(name); }
bool StandaloneGameInputExtension::GetButton(const std::string& name) { return Keys().GetButton(name); }
bool StandaloneGameInputExtension::GetButtonUp(const std::string& name) { return Keys().GetButtonUp(name); }

void ButtonInputAdapter::Describe(Type<ButtonInputAdapter>& type) { type.Extends<Component>().FIELD(buttonName); }

void ButtonInputAdapter::OnEnable() {
  // The name is copied before registration because an empty one is refused. A later change of
  // buttonName takes effect the next time the component is enabled. An override of OnEnable has to
  // call this one, or the button is never entered.
  button.name = buttonName;
  button.getStateFunction = [this] { return GetButtonState(); };
  GameInput::RegisterButton(&button);
}

void JoystickInputAdapter::Describe(Type<JoystickInputAdapter>& type) {
  type.Extends<Component>().FIELD(horizontalAxisName).FIELD(verticalAxisName);
}

// Both axes are entered separately, so an empty name leaves out just that axis. The callbacks
// capture this, which OnDisable matches by taking both axes out of the registry.
void JoystickInputAdapter::OnEnable() {
  horizontalAxis.name = horizontalAxisName;
  horizontalAxis.getValueFunction = [this] { return GetHorizontalAxis(); };
  horizontalAxis.getValueRawFunction = [this] { return GetHorizontalAxisRaw(); };
  verticalAxis.name = verticalAxisName;
  verticalAxis.getValueFunction = [this] { return GetVerticalAxis(); };
  verticalAxis.getValueRawFunction = [this] { return GetVerticalAxisRaw(); };
  GameInput::RegisterAxis(&horizontalAxis);
  GameInput::RegisterAxis(&verticalAxis);
}

void JoystickInputAdapter::OnDisable() {
  GameInput::DeregisterAxis(&horizontalAxis);
  GameInput::DeregisterAxis(&verticalAxis);
}

Vec3 GameInputUtility::ConvertInputDirectionToWorldDirectionInView(Vec2 inputDirection,
                                                                   const Transform& cameraTransform) {
  // Limits diagonals, so (1, 1) becomes about (0.71, 0.71), while a half-pushed stick keeps its
  // smaller length.
  const Vec2 input = ClampLength(inputDirection, 1);
  // Dropping the height before normalizing keeps the speed independent of the camera's pitch.
  const Vec3 forward = Normalized(cameraTransform.Forward() * Vec3(1, 0, 1));
  // The second vector is the camera's right on the ground: forward (0, 0, 1) gives (1, 0, 0).
  return forward * input.y + Vec3(forward.z, 0, -forward.x) * input.x;
}

bool InputHelper::IsHoldingShift() { return Keys().GetKey(KeyCode::LeftShift) || Keys().GetKey(KeyCode::RightShift); }

bool InputHelper::IsHoldingCtrl() {
  return Keys().GetKey(KeyCode::LeftControl) || Keys().GetKey(KeyCode::RightControl);
}

bool InputHelper::IsHoldingAlt() {
  // AltGr counts as Alt, whichever of the key codes reports it.
  return Keys().GetKey(KeyCode::LeftAlt) || Keys().GetKey(KeyCode::RightAlt) || Keys().GetKey(KeyCode::AltGr);
}

}  // namespace tovake
