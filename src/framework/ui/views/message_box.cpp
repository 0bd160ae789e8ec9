/*
 * Keeps a dialog's title, content and button set, and turns a click into a result for the handler.
 * Show stores the values before it opens the box, and ActivateView draws from them; the Change
 * methods store new values and redraw the parts concerned. Buttons are hooked up only while the
 * component is enabled. UIMessageBox supplies the text fields and drops some clicks before the
 * shared handling sees them.
 */
#include "framework/ui/views/message_box.h"

#include "framework/core/scenes/scene_flow.h"
#include "platform/data/describe.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace tovake {
namespace {

void ToggleButton(GameObject* button, bool visible) {
  if (button) button->SetActive(visible);
}

}  // namespace

void MessageBox::Describe(Type<MessageBox>& type) {
  type.Extends<UIViewController>().OPTIONAL(buttonOk).OPTIONAL(buttonYes).OPTIONAL(buttonNo).OPTIONAL(buttonCancel);
  type.OPTIONAL(buttonClose).FIELD(closeViewOnButtonSelected).METHOD(OnButtonClick);
}

void MessageBox::Show(std::string newTitle, std::string newContent, MessageBoxButtons buttons, ResultHandler handler) {
  title = std::move(newTitle);
  content = std::move(newContent);
  buttonsType = buttons;
  resultHandler = std::move(handler);
  Show();
}

void MessageBox::ChangeContentAndButtons(std::string newContent, MessageBoxButtons buttons, ResultHandler handler) {
  content = std::move(newContent);
  buttonsType = buttons;
  resultHandler = std::move(handler);
  UpdateContentDisplay();
  UpdateButtonDisplay();
}

void MessageBox::ChangeTitle(std::string newTitle) {
  title = std::move(newTitle);
  UpdateTitleDisplay();
}

void MessageBox::ActivateView() {
  // Comes first, because UpdateButtonDisplay does nothing while the view is inactive.
  UIViewController::ActivateView();
  UpdateTitleDisplay();
  UpdateContentDisplay();
  UpdateButtonDisplay();
}

void MessageBox::UpdateButtonDisplay() {
  // Nothing is lost by leaving early: `buttonsType` is kept, and ActivateView applies it later.
  if (view && !view->GetGameObject().IsActiveInHierarchy()) return;
  ToggleButton(buttonOk, buttonsType == MessageBoxButtons::Ok);
  ToggleButton(buttonYes, buttonsType == MessageBoxButtons::YesNo);
  ToggleButton(buttonNo, buttonsType == MessageBoxButtons::YesNo);
  ToggleButton(buttonCancel, buttonsType == MessageBoxButtons::Cancel);
}

void MessageBox::OnEnable() {
  for (GameObject* button : {buttonOk, buttonYes, buttonNo, buttonCancel, buttonClose}) {
    if (button) AttachButtonEventHandler(*button);
  }
}

// Undoes OnEnable button by button, so that enabling again doesn't attach a second handler.
void MessageBox::OnDisable() {
  for (GameObject* button : {buttonOk, buttonYes, buttonNo, buttonCancel, buttonClose}) {
    if (button) DetachButtonEventHandler(*button);
  }
}

MessageBoxResult MessageBox::ResultOf(const Ref<GameObject>& button) const {
  // Tested first, since an empty sender would otherwise equal a button that isn't set and pass for
  // its result.
  if (!button) return MessageBoxResult::None;
  if (button == buttonOk) return MessageBoxResult::Ok;
  if (button == buttonYes) return MessageBoxResult::Yes;
  if (button == buttonNo) return MessageBoxResult::No;
  return button == buttonCancel ? MessageBoxResult::Cancel : MessageBoxResult::None;
}

void MessageBox::OnButtonClick(Ref<GameObject> sender) {
  if (IsLocked()) return;
  // The close button gives no result: the handler isn't called.
  if (sender && sender == buttonClose) return Close();
  // A copy, since the handler may hand the box its successor.
  if (const ResultHandler handler = resultHandler) handler(ResultOf(sender));
  // When this is off, the box stays open after the handler, which can then ask its next question
  // through ChangeContentAndButtons.
  if (closeViewOnButtonSelected) Close();
}

void UIMessageBox::Describe(Type<UIMessageBox>& type) {
  type.Extends<MessageBox>().FIELD(textTitle).FIELD(textMessage);
}
REGISTER_TYPE(UIMessageBox);

std::string UIMessageBox::GetContentDisplayText() const { return textMessage->text; }

void UIMessageBox::UpdateContentDisplay() { textMessage->text = content; }

void UIMessageBox::UpdateTitleDisplay() { textTitle->text = title; }

// Accepts a click only from the object that the event system has selected, and none during a scene
// transition. This holds for the close button too.
void UIMessageBox::OnButtonClick(Ref<GameObject> sender) {
  if (!GameSceneManager::IsTransitioning() && sender == App().Get<EventSystem>().Selected()) {
    MessageBox::OnButtonClick(sender);
  }
}

}  // namespace tovake
