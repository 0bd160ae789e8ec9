// A registry of named axes and buttons, and the components that enter themselves in it.
#pragma once

#include <functional>
#include <string>

#include "platform/data/named_enum.h"
#include "platform/scene/game_object.h"

namespace tovake {

NAMED_ENUM(GameInputButtonState, Default = 0, Down = 1, Hold = 2, Up = 4);

class GameInputAxis : public Object {
 public:
  float GetValue() const { return getValueFunction ? getValueFunction() : 0; }
  float GetValueRaw() const { return getValueRawFunction ? getValueRawFunction() : 0; }

  std::string name;
  std::function<float()> getValueFunction;
  std::function<float()> getValueRawFunction;
};

class GameInputButton : public Object {
 public:
  GameInputButtonState GetState() const {
    return getStateFunction ? getStateFunction() : GameInputButtonState::Default;
  }

  std::string name;
  std::function<GameInputButtonState()> getStateFunction;
};

// Answers for any name that the registered axes and buttons leave open. Registered while it is enabled.
class GameInputExtension : public Component {
 public:
  virtual float GetAxis(const std::string& axisName) = 0;
  virtual float GetAxisRaw(const std::string& axisName) = 0;
  virtual bool GetButtonDown(const std::string& buttonName) = 0;
  virtual bool GetButton(const std::string& buttonName) = 0;
  virtual bool GetButtonUp(const std::string& buttonName) = 0;

 protected:
  virtual bool ShouldActivate() const { return true; }
  void OnEnable() override;
  void OnDisable() override;
};

// The keyboard's and mouse's named axes and buttons. It never registers itself.
class StandaloneGameInputExtension : public GameInputExtension {
 public:
  float GetAxis(const std::string& axisName) override;
  float GetAxisRaw(const std::string& axisName) override;
  bool GetButtonDown(const std::string& buttonName) override;
  bool GetButton(const std::string& buttonName) override;
  bool GetButtonUp(const std::string& buttonName) override;

 private:
  bool ShouldActivate() const override { return false; }
};

// Sources are asked in the order of registration, extensions last, and the first with something to say answers.
namespace GameInput {

// Each ignores none, an empty name, and what is registered already.
void RegisterAxis(GameInputAxis* axis);
void RegisterButton(GameInputButton* button);
void RegisterExtension(GameInputExtension* extension);
void DeregisterAxis(GameInputAxis* axis);
void DeregisterButton(GameInputButton* button);
void DeregisterExtension(GameInputExtension* extension);

// From -1 to 1.
float GetAxis(const std::string& axisName, bool returnRawValue = false);
inline float GetAxisRaw(const std::string& axisName) { return GetAxis(axisName, true); }

bool GetButton(const std::string& buttonName, GameInputButtonState buttonState = GameInputButtonState::Hold);
inline bool GetButtonDown(const std::string& buttonName) { return GetButton(buttonName, GameInputButtonState::Down); }
inline bool GetButtonUp(const std::string& buttonName) { return GetButton(buttonName, GameInputButtonState::Up); }
GameInputButtonState GetButtonState(const std::string& buttonName);

}  // namespace GameInput

class ButtonInputAdapter : public Component {
 public:
  static void Describe(Type<ButtonInputAdapter>& type);

  std::string buttonName;

 protected:
  void OnEnable() override;
  void OnDisable() override { GameInput::DeregisterButton(&button); }
  virtual GameInputButtonState GetButtonState() = 0;

 private:
  GameInputButton button;
};

class JoystickInputAdapter : public Component {
 public:
  static void Describe(Type<JoystickInputAdapter>& type);

  virtual bool GetSnapToTouch() const = 0;
  virtual void SetSnapToTouch(bool value) = 0;
  virtual bool GetFollowTouch() const = 0;
  virtual void SetFollowTouch(bool value) = 0;

  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

 protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual float GetHorizontalAxis() = 0;
  virtual float GetHorizontalAxisRaw() = 0;
  virtual float GetVerticalAxis() = 0;
  virtual float GetVerticalAxisRaw() = 0;

 private:
  GameInputAxis horizontalAxis;
  GameInputAxis verticalAxis;
};

namespace GameInputUtility {
// On the ground, with the input's y leading away from the camera. At most 1 long.
Vec3 ConvertInputDirectionToWorldDirectionInView(Vec2 inputDirection, const Transform& cameraTransform);
}  // namespace GameInputUtility

namespace InputHelper {

bool IsHoldingShift();
bool IsHoldingCtrl();
bool IsHoldingAlt();

}  // namespace InputHelper
}  // namespace tovake
